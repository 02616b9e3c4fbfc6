// Where the host app meets the library: JNI_OnLoad (run by System.loadLibrary) registers the
// host class's native answer method and installs the JVM as the game's host. A program that
// starts its own JVM calls installJavaHost itself.
//
//     JNIEnv* env = ...;            // a JVM that has the host class on its class path
//     installJavaHost(vm, env);     // host calls now reach the JVM; answers reach the game
#pragma once

#include <jni.h>

// Registers NativeCallback.callbackRequestClient and installs the JVM channel; false (and a
// log line) when the host class is missing.
bool installJavaHost(JavaVM* vm, JNIEnv* env);
