/*
 * Packs each argument shape into a HostCall with the matching JNI signature and passes it to the
 * installed channel. The public overloads choose the signature and wrap the values; the two
 * private methods do the sending. The constructor and setChannel both make sure that a channel is
 * present, so the senders use it without a null check.
 */
#include "game/bridge/WHelperAndroid.h"

#include <cstdlib>

#include "BuildSettings.h"

namespace {

constexpr const char* kText = "Ljava/lang/String;";

// Repeats the string type once per parameter: textSignature(2, "V") gives
// "(Ljava/lang/String;Ljava/lang/String;)V".
std::string textSignature(int texts, const char* result) {
    std::string signature = "(";
    for (int i = 0; i < texts; ++i) {
        signature += kText;
    }
    return signature + ")" + result;
}

}  // namespace

WHelperAndroid::WHelperAndroid() : _channel(std::make_unique<LoggingHostChannel>()) {}

WHelperAndroid* WHelperAndroid::getInstance() {
    static WHelperAndroid instance;
    return &instance;
}

const std::string& WHelperAndroid::hostClass() {
    // Worked out once, on the first call, so later changes to the environment variable have no
    // effect. An unset or empty variable falls back to the build setting.
    static const std::string name = [] {
        const char* value = std::getenv("TESSARO_HOST_CLASS");
        return std::string(value != nullptr && *value != '\0' ? value : build_settings::kHostClass);
    }();
    return name;
}

std::unique_ptr<HostChannel> WHelperAndroid::setChannel(std::unique_ptr<HostChannel> channel) {
    if (!channel) {
        channel = std::make_unique<LoggingHostChannel>();
    }
    // After the swap the local pointer holds the previous channel, and returning it gives the
    // caller ownership; a caller that ignores the result destroys that channel.
    _channel.swap(channel);
    return channel;
}

void WHelperAndroid::callFunctionToJava(const std::string& className, const std::string& method) {
    _callFunctionToJava({className, method, "()V", {}});
}

void WHelperAndroid::callFunctionToJava(const std::string& className, const std::string& method,
                                        const std::string& text) {
    _callFunctionToJava({className, method, textSignature(1, "V"), {text}});
}

void WHelperAndroid::callFunctionToJava(const std::string& className, const std::string& method,
                                        bool flag) {
    // The argument stays a bool inside the variant, in step with the Z in the signature; a channel
    // can tell it from an int.
    _callFunctionToJava({className, method, "(Z)V", {flag}});
}

void WHelperAndroid::callFunctionToJava(const std::string& className, const std::string& method,
                                        int first, int second) {
    _callFunctionToJava({className, method, "(II)V", {first, second}});
}

void WHelperAndroid::callFunctionToJava(const std::string& className, const std::string& method,
                                        const std::string& first, const std::string& second) {
    _callFunctionToJava({className, method, textSignature(2, "V"), {first, second}});
}

void WHelperAndroid::callFunctionToJava(const std::string& className, const std::string& method,
                                        const std::string& first, const std::string& second,
                                        const std::string& third) {
    _callFunctionToJava({className, method, textSignature(3, "V"), {first, second, third}});
}

std::string WHelperAndroid::getStringToJava(const std::string& className,
                                            const std::string& method) {
    // With no texts this gives "()Ljava/lang/String;", the ending that HostCall::returnsText looks
    // for.
    return _getStringToJava({className, method, textSignature(0, kText), {}});
}

std::string WHelperAndroid::getStringToJava(const std::string& className, const std::string& method,
                                            const std::string& text) {
    return _getStringToJava({className, method, textSignature(1, kText), {text}});
}

void WHelperAndroid::_callFunctionToJava(HostCall call) {
    // Whatever text the channel answers is dropped here.
    _channel->invoke(call);
}

std::string WHelperAndroid::_getStringToJava(HostCall call) {
    return _channel->invoke(call);
}
