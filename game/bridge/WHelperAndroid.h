// WHelperAndroid: the call mechanism into the host app. Each call names the host class and a
// static method, and carries one of the fixed argument shapes the host offers; the shape
// decides the JNI signature. The calls go to the installed HostChannel (the JVM on a phone, the
// stand-in on the desktop); until one is installed, calls are only logged.
//
//     auto* android = WHelperAndroid::getInstance();
//     android->callFunctionToJava(WHelperAndroid::hostClass(), "sendAction", "start_game",
//     "classic"); std::string answer = android->getStringToJava(WHelperAndroid::hostClass(),
//     "isNetworked");
#pragma once

#include <memory>
#include <string>

#include "game/bridge/HostCall.h"

class WHelperAndroid {
  public:
    static WHelperAndroid* getInstance();
    // The host class's fully qualified name (the setting TESSARO_HOST_CLASS).
    static const std::string& hostClass();

    // Installs where calls go and returns the previous channel; nullptr puts the logging
    // default back. Main thread only.
    std::unique_ptr<HostChannel> setChannel(std::unique_ptr<HostChannel> channel);

    void callFunctionToJava(const std::string& className, const std::string& method);
    void callFunctionToJava(const std::string& className, const std::string& method,
                            const std::string& text);
    void callFunctionToJava(const std::string& className, const std::string& method, bool flag);
    void callFunctionToJava(const std::string& className, const std::string& method, int first,
                            int second);
    void callFunctionToJava(const std::string& className, const std::string& method,
                            const std::string& first, const std::string& second);
    void callFunctionToJava(const std::string& className, const std::string& method,
                            const std::string& first, const std::string& second,
                            const std::string& third);
    std::string getStringToJava(const std::string& className, const std::string& method);
    std::string getStringToJava(const std::string& className, const std::string& method,
                                const std::string& text);

  private:
    WHelperAndroid();
    void _callFunctionToJava(HostCall call);
    std::string _getStringToJava(HostCall call);

    std::unique_ptr<HostChannel> _channel;
};
