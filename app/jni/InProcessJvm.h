// InProcessJvm: a JVM started inside this process, for programs that host the game's Java side
// themselves (the bridge's test and benchmark). A process can start one JVM only, so the first
// call starts it and later calls return the same one; the calling thread stays attached.
//
//     JNIEnv* env = InProcessJvm::start("/path/to/classes");   // nullptr when it cannot start
#pragma once

#include <jni.h>

#include <string>

namespace InProcessJvm {

JNIEnv* start(const std::string& classPath);

}  // namespace InProcessJvm
