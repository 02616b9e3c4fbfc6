/*
 * Connects the game and the Java host in both directions while the library loads. JNI_OnLoad calls
 * installJavaHost, which keeps the host class, registers callbackRequestClient on it and then
 * hands the channel to WHelperAndroid; answers come back through callbackRequestClient to
 * WHelper::postAnswer. The channel is handed over last, so when a step before it fails it is
 * destroyed here, along with its global reference.
 */
#include "app/jni/NativeEntry.h"

#include <memory>

#include "app/jni/JniHostChannel.h"
#include "app/jni/JniText.h"
#include "engine/base/Log.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/WHelperAndroid.h"

namespace {

// Runs on whatever thread the host answers on: it only copies the texts and hands them to the
// main thread.
void JNICALL callbackRequestClient(JNIEnv* env, jclass, jint code, jstring a, jstring b, jstring c,
                                   jstring d, jstring e) {
    engine::log("callbackRequest c++");
    if (env == nullptr) {
        return;
    }
    // The jstrings are valid only during this call, so their text is copied into std::strings
    // before it leaves the thread; a null one becomes "".
    WHelper::postAnswer(code, JniText::fromJava(env, a), JniText::fromJava(env, b),
                        JniText::fromJava(env, c), JniText::fromJava(env, d),
                        JniText::fromJava(env, e));
}

}  // namespace

bool installJavaHost(JavaVM* vm, JNIEnv* env) {
    const std::string& hostClass = WHelperAndroid::hostClass();
    auto channel = std::make_unique<JniHostChannel>(vm);
    if (!channel->keepClass(env, hostClass)) {
        engine::log("host: the host class %s is missing; the game runs without a host",
                    hostClass.c_str());
        return false;
    }
    jclass target = env->FindClass(hostClass.c_str());
    // The signature must agree with the function's parameters after env and class: one int, five
    // strings, no result.
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("callbackRequestClient"),
         const_cast<char*>("(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                           "Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&callbackRequestClient)},
    };
    const bool registered = target != nullptr && env->RegisterNatives(target, kNatives, 1) == 0;
    // A failed lookup or registration leaves an exception pending, which would otherwise surface
    // in the Java code that loads the library.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    if (target != nullptr) {
        env->DeleteLocalRef(target);
    }
    if (!registered) {
        engine::log("host: %s has no native callbackRequestClient", hostClass.c_str());
        return false;
    }
    WHelperAndroid::getInstance()->setChannel(std::move(channel));
    return true;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    // The result is ignored on purpose: without a host class the library still loads.
    installJavaHost(vm, static_cast<JNIEnv*>(env));
    return JNI_VERSION_1_6;
}
