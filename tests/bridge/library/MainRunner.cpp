// The part of SDL's Android glue that starts the game, for a desktop JVM: the host class calls
// runMain, which finds SDL_main in the game library already loaded and runs it with the
// host's arguments, as SDL's activity does on its own thread.
#include <dlfcn.h>
#include <jni.h>

#include <string>
#include <vector>

namespace {

jint JNICALL runMain(JNIEnv* env, jclass, jobjectArray arguments) {
    // The game library is in the process already (System.loadLibrary); this only finds it.
    void* game = dlopen("libkelmtessaro.so", RTLD_NOW | RTLD_NOLOAD);
    auto* main =
        game != nullptr ? reinterpret_cast<int (*)(int, char**)>(dlsym(game, "SDL_main")) : nullptr;
    if (main == nullptr) {
        return 127;
    }
    std::vector<std::string> texts{"kelm-tessaro"};
    const jsize count = env->GetArrayLength(arguments);
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        const char* chars = env->GetStringUTFChars(text, nullptr);
        texts.emplace_back(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
    }
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const int code = main(static_cast<int>(texts.size()), argv.data());
    dlclose(game);
    return code;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    jclass host = env->FindClass(TESSARO_LIBRARY_HOST);
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("runMain"), const_cast<char*>("([Ljava/lang/String;)I"),
         reinterpret_cast<void*>(&runMain)},
    };
    if (host == nullptr || env->RegisterNatives(host, kNatives, 1) != 0) {
        return JNI_ERR;
    }
    env->DeleteLocalRef(host);
    return JNI_VERSION_1_6;
}
