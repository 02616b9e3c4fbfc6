// JniHostChannel: carries the game's host calls into the JVM. It finds the static method by
// class, name and signature, converts the arguments, calls it and copies a text answer back.
// A class or method the host lacks, or a host method that throws, is skipped: the Java
// exception is cleared, one line is logged and a text call answers "". The host class found
// when the library was loaded is kept (a thread attached later may not see the app's classes);
// others are looked up per call.
//
//     auto channel = std::make_unique<JniHostChannel>(vm);
//     channel->keepClass(env, WHelperAndroid::hostClass());
//     WHelperAndroid::getInstance()->setChannel(std::move(channel));
#pragma once

#include <jni.h>

#include <map>
#include <string>

#include "game/bridge/HostCall.h"

class JniHostChannel : public HostChannel {
  public:
    explicit JniHostChannel(JavaVM* vm);
    ~JniHostChannel() override;
    JniHostChannel(const JniHostChannel&) = delete;
    JniHostChannel& operator=(const JniHostChannel&) = delete;

    // Looks the class up now and keeps it; false when the JVM has no such class.
    bool keepClass(JNIEnv* env, const std::string& className);

    std::string invoke(const HostCall& call) override;

  private:
    JNIEnv* environment() const;
    // A local reference the caller deletes, or nullptr (the exception cleared).
    jclass findClass(JNIEnv* env, const std::string& className) const;
    std::string callMethod(JNIEnv* env, jclass target, jmethodID method, const HostCall& call);

    JavaVM* _vm;
    std::map<std::string, jclass> _kept;  // global references
};
