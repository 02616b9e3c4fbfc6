/*
 * Turns one HostCall into one static Java call. invoke gets the calling thread's JNIEnv, takes the
 * class from _kept or looks it up, and resolves the method; callMethod then builds the arguments
 * and runs it. Exceptions from the lookups and from the call are cleared before invoke returns,
 * because few JNI functions may be used while one is pending. Classes in _kept are global
 * references that live until the destructor, while those looked up per call are local ones that
 * invoke deletes.
 */
#include "app/jni/JniHostChannel.h"

#include <vector>

#include "app/jni/JniText.h"
#include "engine/base/Log.h"

namespace {

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

}  // namespace

JniHostChannel::JniHostChannel(JavaVM* vm) : _vm(vm) {}

JniHostChannel::~JniHostChannel() {
    // Global references are not tied to a thread or a native frame, so they have to be deleted by
    // hand, and that needs a JNIEnv.
    if (JNIEnv* env = environment()) {
        for (auto& [name, target] : _kept) {
            env->DeleteGlobalRef(target);
        }
    }
}

bool JniHostChannel::keepClass(JNIEnv* env, const std::string& className) {
    // Keeping the same name twice would overwrite the first global reference without deleting it.
    if (_kept.contains(className)) {
        return true;
    }
    jclass local = findClass(env, className);
    if (local == nullptr) {
        return false;
    }
    // FindClass returns a local reference, good only on this thread and until the native call
    // returns; the global one can be used later from other threads.
    _kept[className] = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return true;
}

JNIEnv* JniHostChannel::environment() const {
    void* env = nullptr;
    if (_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // The game's main thread is the host's GL thread on a phone, already attached; a thread
    // that is not gets attached once and stays so.
    return _vm->AttachCurrentThread(&env, nullptr) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

jclass JniHostChannel::findClass(JNIEnv* env, const std::string& className) const {
    jclass found = env->FindClass(className.c_str());
    // clearException has to come first: a null class would otherwise short-circuit the test and
    // leave the exception pending.
    if (clearException(env) || found == nullptr) {
        engine::log("host: no class %s", className.c_str());
        return nullptr;
    }
    return found;
}

std::string JniHostChannel::invoke(const HostCall& call) {
    JNIEnv* env = environment();
    if (env == nullptr) {
        engine::log("host: no JNI environment for %s", call.method.c_str());
        return "";
    }
    const auto kept = _kept.find(call.className);
    jclass target = kept != _kept.end() ? kept->second : findClass(env, call.className);
    if (target == nullptr) {
        return "";
    }
    std::string answer;
    jmethodID method = env->GetStaticMethodID(target, call.method.c_str(), call.signature.c_str());
    if (clearException(env) || method == nullptr) {
        engine::log("host: no method %s%s", call.method.c_str(), call.signature.c_str());
    } else {
        answer = callMethod(env, target, method, call);
    }
    // Only a class looked up in this call is a local reference. On an attached native thread no
    // returning Java frame frees such references, so they would pile up.
    if (kept == _kept.end()) {
        env->DeleteLocalRef(target);
    }
    return answer;
}

std::string JniHostChannel::callMethod(JNIEnv* env, jclass target, jmethodID method,
                                       const HostCall& call) {
    // Each jvalue is a union, so the field set must match the type in the call's signature; the
    // JNI "A" calls do not convert between them.
    std::vector<jvalue> values(call.arguments.size());
    std::vector<jobject> texts;
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        const HostArgument& argument = call.arguments[i];
        if (const auto* text = std::get_if<std::string>(&argument)) {
            values[i].l = JniText::toJava(env, *text);
            texts.push_back(values[i].l);
        } else if (const auto* flag = std::get_if<bool>(&argument)) {
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else {
            values[i].i = std::get<int>(argument);
        }
    }
    std::string answer;
    if (call.returnsText()) {
        auto result =
            static_cast<jstring>(env->CallStaticObjectMethodA(target, method, values.data()));
        // After a throw the result means nothing, and fromJava would make JNI calls that are not
        // allowed while the exception is pending.
        if (!env->ExceptionCheck()) {
            answer = JniText::fromJava(env, result);
        }
        if (result != nullptr) {
            env->DeleteLocalRef(result);
        }
    } else {
        env->CallStaticVoidMethodA(target, method, values.data());
    }
    if (clearException(env)) {
        engine::log("host: %s threw", call.method.c_str());
        answer.clear();
    }
    for (jobject text : texts) {
        env->DeleteLocalRef(text);
    }
    return answer;
}
