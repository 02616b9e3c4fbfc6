/*
 * Starts a JVM through JNI on the first call and hands out the same environment pointer
 * afterwards.
 */
#include "app/jni/InProcessJvm.h"

namespace InProcessJvm {

JNIEnv* start(const std::string& classPath) {
    // The static is set once, so later calls ignore their classPath, and a failed start stays
    // nullptr without another try. A JNIEnv belongs to the thread that made the first call.
    static JNIEnv* env = [&classPath] {
        std::string path = "-Djava.class.path=" + classPath;
        // Small and quick to start; -Xrs leaves the process's signals to the process.
        JavaVMOption options[] = {{path.data(), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Xmx64m"), nullptr},
                                  {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
                                  {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof(options) / sizeof(options[0]);
        args.options = options;
        // An option the JVM does not know makes the start fail.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        void* created = nullptr;
        return JNI_CreateJavaVM(&vm, &created, &args) == JNI_OK ? static_cast<JNIEnv*>(created)
                                                                : nullptr;
    }();
    return env;
}

}  // namespace InProcessJvm
