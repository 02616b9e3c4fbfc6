// What the bridge costs: one host call through a JVM started in this process (the host class
// and a recording platform, as the bridge's test compiles them), and one promotion answer
// parsed into the record the dialog shows.
#include <benchmark/benchmark.h>
#include <jni.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/jni/InProcessJvm.h"
#include "app/jni/NativeEntry.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/WHelperAndroid.h"
#include "game/progress/DatabaseController.h"

namespace {

JNIEnv* startedJvm() {
    // The static runs the start-up once per process, and both benchmarks that need the JVM share
    // its result. A failure at any of the three steps is remembered as null and not tried again.
    static JNIEnv* env = [] {
        JNIEnv* jni = InProcessJvm::start(TESSARO_TEST_CLASSES);
        JavaVM* vm = nullptr;
        return jni != nullptr && jni->GetJavaVM(&vm) == 0 && installJavaHost(vm, jni) ? jni
                                                                                      : nullptr;
    }();
    return env;
}

void BM_HostCallThroughJvm(benchmark::State& state) {
    if (startedJvm() == nullptr) {
        // SkipWithError only marks the run as failed; the function still has to return before the
        // timing loop.
        state.SkipWithError("no JVM");
        return;
    }
    auto* helper = WHelper::getInstance();
    for (auto _ : state) {
        // This goes through the channel that installJavaHost put in place, so the time includes
        // the method lookup and the making of Java strings, which invoke repeats for each call.
        helper->sendAction("start_game", "mission_12");
    }
}
BENCHMARK(BM_HostCallThroughJvm);

void BM_HostTextAnswerThroughJvm(benchmark::State& state) {
    if (startedJvm() == nullptr) {
        state.SkipWithError("no JVM");
        return;
    }
    auto* helper = WHelper::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(helper->isNetworked());
    }
}
BENCHMARK(BM_HostTextAnswerThroughJvm);

void BM_PromotionAnswerParsed(benchmark::State& state) {
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data())) + "/";
    }();
    engine::UserDefault::setInstance(engine::UserDefault::open(dir + "store.sqlite"));
    // The content mixes ASCII with three-byte and four-byte UTF-8 sequences, so the parser is not
    // timed on plain ASCII alone.
    const std::string answer =
        "[{\"newgame_name\":\"Other Game\",\"newgame_content\":\"Match the stars, "
        "\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\",\"newgame_link\":"
        "\"market://details?id=kelm.other\",\"newgame_image\":\"http://promo.example/other.png\"}]";
    auto* db = DatabaseController::getInstance();
    for (auto _ : state) {
        db->_endRequestNewGame(answer);
        // Reading the name back makes the stored record count as used, so the compiler cannot drop
        // the work.
        benchmark::DoNotOptimize(db->getNewGame().name.data());
    }
    // The store is taken out of use before the folder holding its file is deleted.
    engine::UserDefault::setInstance(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PromotionAnswerParsed);

}  // namespace
