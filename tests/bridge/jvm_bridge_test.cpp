// The bridge against a real JVM started in this process, with the host class and a recording
// platform compiled by the test's build.
#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <thread>

#include "app/jni/InProcessJvm.h"
#include "app/jni/JniText.h"
#include "app/jni/NativeEntry.h"
#include "engine/base/Log.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/WHelperAndroid.h"
#include "tests/support/EngineTest.h"

// The JVM lives until the process ends and keeps what it allocated (it cannot be torn down and
// started again); the leak checker, where there is one, is told about the JVM's allocations only.
extern "C" const char* __lsan_default_suppressions();
// Each line of the text is one rule, matched against the names in an allocation's stack, so leaks
// in the game's own code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\n";
}

namespace tessaro::testing {
namespace {

// Swaps the class name at the end of the host's path for the probe's and keeps the package, so
// "a/b/Host" gives "a/b/BridgeProbe". Without a slash, rfind gives npos, adding 1 wraps to 0, and
// the bare name is left.
std::string probeClass() {
    const std::string& host = WHelperAndroid::hostClass();
    return host.substr(0, host.rfind('/') + 1) + "BridgeProbe";
}

std::string recorderClass() {
    const std::string& host = WHelperAndroid::hostClass();
    return host.substr(0, host.rfind('/') + 1) + "RecordingPlatform";
}

class JvmBridgeTest : public EngineTest {
  protected:
    // The order matters: the JVM must run before the Java host can be installed, and the host must
    // be installed before the first call can go through it to the recorder.
    void SetUp() override {
        EngineTest::SetUp();
        // Runs for each test although a process can create only one JVM, so later tests depend on
        // getting the running one back.
        env = InProcessJvm::start(TESSARO_TEST_CLASSES);
        ASSERT_NE(env, nullptr) << "the JVM did not start";
        JavaVM* vm = nullptr;
        ASSERT_EQ(env->GetJavaVM(&vm), 0);
        ASSERT_TRUE(installJavaHost(vm, env));
        android().callFunctionToJava(recorderClass(), "install");
        // Throws away whatever has been recorded so far, so that each test compares against its
        // own calls only.
        taken();
    }
    void TearDown() override {
        auto* helper = WHelper::getInstance();
        helper->videoRewardHandler = nullptr;
        helper->videoStatusHandler = nullptr;
        // The JVM channel goes before the JVM could: the logging default comes back.
        android().setChannel(nullptr);
        EngineTest::TearDown();
    }
    WHelperAndroid& android() { return *WHelperAndroid::getInstance(); }
    // Returns what the Java side has recorded and empties the record. It travels over the bridge
    // itself, so it also needs an installed host.
    std::string taken() { return android().getStringToJava(probeClass(), "taken"); }

    // Belongs to the thread that ran SetUp; JNI does not allow its use from another thread.
    JNIEnv* env = nullptr;
};

// "🇨🇳 你好" and its UTF-16 units as Java holds them.
const std::string kFlagHello = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3 \xE4\xBD\xA0\xE5\xA5\xBD";
// Each half of the flag lies above U+FFFF and takes two units: U+1F1E8 becomes d83c dde8. Five
// characters thus make seven units.
const std::string kFlagHelloUnits = "[d83c dde8 d83c ddf3 0020 4f60 597d]";

TEST_F(JvmBridgeTest, EveryCallShapeReachesItsMethodWithItsArguments) {
    const std::string probe = probeClass();
    android().callFunctionToJava(probe, "none");
    android().callFunctionToJava(probe, "text", kFlagHello);
    // The length is given because a plain literal would end at the zero. JNI's own UTF functions
    // encode a zero and characters above U+FFFF differently from standard UTF-8, which is why both
    // are tried here.
    android().callFunctionToJava(probe, "text", std::string("a\0b", 3));
    android().callFunctionToJava(probe, "flag", true);
    android().callFunctionToJava(probe, "flag", false);
    android().callFunctionToJava(probe, "ints", -7, 2147483647);
    android().callFunctionToJava(probe, "twoTexts", "one", "two");
    // The empty middle text must still be passed on; it shows as the two spaces between x and z in
    // the record.
    android().callFunctionToJava(probe, "threeTexts", "x", "", "z");
    EXPECT_EQ(taken(),
              "none\n"
              "text " +
                  kFlagHelloUnits +
                  "\n"
                  "text [0061 0000 0062]\n"
                  "flag true\nflag false\n"
                  "ints -7 2147483647\n"
                  "twoTexts one two\n"
                  "threeTexts x  z\n");

    EXPECT_EQ(android().getStringToJava(probe, "answer"),
              kFlagHello + " " + std::string("\0end", 4));
    EXPECT_EQ(android().getStringToJava(probe, "echo", kFlagHello), kFlagHello);
    EXPECT_EQ(android().getStringToJava(probe, "echo", ""), "");
    // The caller cannot tell a null from the empty text echoed just above.
    EXPECT_EQ(android().getStringToJava(probe, "nothing"), "") << "a null Java string";
}

TEST_F(JvmBridgeTest, WhatTheHostLacksOrBreaksIsSkippedWithItsExceptionCleared) {
    engine::LogCapture log;
    const std::string probe = probeClass();
    android().callFunctionToJava(probe, "noSuchMethod");
    EXPECT_EQ(android().getStringToJava(probe, "noSuchMethod", "x"), "");
    // The method exists, but not with a text parameter. Lookup goes by name and signature
    // together, so this is the third "no method" line counted below.
    android().callFunctionToJava(probe, "none", "a text it does not take");
    android().callFunctionToJava("kelm/nowhere/Host", "none");
    android().callFunctionToJava(probe, "fails");
    EXPECT_EQ(android().getStringToJava(probe, "failsWithText"), "");
    // With an exception still pending, most further JNI calls are not allowed, so one failing
    // method would break the calls after it.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(log.count("host: no method"), 3);
    EXPECT_EQ(log.count("host: no class kelm/nowhere/Host"), 1);
    EXPECT_EQ(log.count("threw"), 2);
    android().callFunctionToJava(probe, "none");
    EXPECT_EQ(taken(), "none\n") << "the JVM still answers";
}

TEST_F(JvmBridgeTest, EachPlatformCallReachesTheHostClass) {
    auto* helper = WHelper::getInstance();
    struct Row {
        std::function<void()> call;
        std::string seen;
    };
    // Here the record comes from the recording platform behind the real host class, so a row shows
    // that the Java side passes the call on with its values, such as ACTION_TYPE_HOME as "3 0".
    const std::vector<Row> rows = {
        {[&] { EXPECT_TRUE(helper->isNetworked()); }, "isNetworked"},
        {[&] { helper->startAchievement(); }, "showAchievement"},
        {[&] { helper->unlockAchievement("ach_1|ach_9"); }, "unlockAchievement ach_1|ach_9"},
        {[&] { helper->resetAchievement(); }, "resetAchievement"},
        {[&] { helper->preloadAdmob(); }, "preloadAdmob"},
        {[&] { helper->enableAdmob(false); }, "setEnableAdmob 0"},
        {[&] { helper->preloadVideo("2"); }, "preloadVideo 2"},
        {[&] { EXPECT_TRUE(helper->canPlayVideo("1")); }, "canPlayVideo 1"},
        {[&] { helper->actionType(ACTION_TYPE_HOME); }, "actionType 3 0"},
        {[&] { helper->sendAction("start_game", kFlagHello); },
         "sendAction start_game " + kFlagHelloUnits},
        {[&] { helper->showLeaderboard(0); }, "showLeaderboard"},
        {[&] { helper->insertTop(4, 77); },
         "insertTop " + WHelper::leaderboardIdentifier(4) + " 77"},
        {[&] { helper->openLink("market://details?id=kelm.other"); },
         "openLink market://details?id=kelm.other"},
    };
    for (const Row& row : rows) {
        row.call();
        // Because taken() empties the record, an exact match also proves that the call left
        // nothing besides its own line.
        EXPECT_EQ(taken(), row.seen + "\n");
    }
    android().callFunctionToJava(recorderClass(), "setNetwork", std::string("0"));
    EXPECT_FALSE(helper->isNetworked());
    // The JVM and its classes outlive this test, so the network answer is put back for the tests
    // that follow.
    android().callFunctionToJava(recorderClass(), "setNetwork", std::string("1"));
}

TEST_F(JvmBridgeTest, AnAnswerFromAJavaThreadReachesTheGameOnTheMainThreadAtTheNextFrame) {
    auto* helper = WHelper::getInstance();
    std::vector<std::string> seen;
    const auto mainThread = std::this_thread::get_id();
    helper->videoStatusHandler = [&](int kind, int status) {
        EXPECT_TRUE(std::this_thread::get_id() == mainThread);
        seen.push_back("finished " + std::to_string(kind) + " " + std::to_string(status));
    };
    helper->videoRewardHandler = [&](int kind, int amount) {
        EXPECT_TRUE(std::this_thread::get_id() == mainThread);
        seen.push_back("reward " + std::to_string(kind) + " " + std::to_string(amount));
    };
    engine::LogCapture log;
    helper->playVideo(videoCode(VIDEO_FREE_GOLD));
    // This holds only if the Java thread has delivered both answers by the time playVideo returns.
    // The log line is written on arrival, whereas the handlers wait for the main thread.
    EXPECT_EQ(log.count("callbackRequest c++"), 2) << "both answers came in on the Java thread";
    EXPECT_TRUE(seen.empty()) << "nothing reaches the game before the next frame";
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"finished 0 1", "reward 0 5"}));
}

TEST_F(JvmBridgeTest, TextsKeepEveryCharacterBothWays) {
    struct Case {
        std::string text;
        const char* units;
    };
    // Broken input becomes the replacement character fffd instead of being dropped. The three
    // bytes of an encoded surrogate (ED A0 80) and the cut-off emoji each give a single fffd, not
    // one per byte.
    for (const Case& c : std::vector<Case>{{"", "[]"},
                                           {"plain", "[0070 006c 0061 0069 006e]"},
                                           {"\xC3\xA9", "[00e9]"},
                                           {"\xF0\x9F\x98\x80", "[d83d de00]"},
                                           {"\xFF", "[fffd]"},
                                           {"\xED\xA0\x80", "[fffd]"},
                                           {"\xF0\x9F\x98", "[fffd]"}}) {
        android().callFunctionToJava(probeClass(), "text", c.text);
        EXPECT_EQ(taken(), std::string("text ") + c.units + "\n") << c.units;
    }
    // D800 is a first half followed by a plain letter, and DC00 is a second half with nothing
    // before it to pair with. Neither has a UTF-8 form, so each turns into EF BF BD.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
    // The literal is split because b is a hex digit: written together, \xBD would swallow it and
    // no longer be one byte.
    EXPECT_EQ(JniText::utf16ToUtf8(lone, 4),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tessaro::testing
