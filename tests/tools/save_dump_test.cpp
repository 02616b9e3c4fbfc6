/*
 * Runs the tool's save-dump command on a store written through the game's own controllers and
 * compares its one line of JSON with what was saved. The fixture puts the store in a temporary
 * folder; a test fills it, closes it and then starts the tool on that folder as a separate
 * process. The later tests cover a missing, a damaged and a sound store, and require the folder to
 * look the same after the run as before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/board/GameDefine.h"
#include "game/libs/WTop.h"
#include "game/libs/WXmlReader.h"
#include "game/progress/AchievementController.h"
#include "game/progress/DatabaseController.h"
#include "game/progress/GameFunction.h"
#include "game/progress/SettingController.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/AssetKey.h"
#include "game/protection/CipherStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using tessaro::testing::runCommand;

// A store the game itself wrote, closed again before the tool reads it. The butterfly
// achievements start at 55, the first wanting one catch.
class SaveDumpTest : public ::testing::Test {
  protected:
    // The key resources are set before the store is opened, and the store is in place before the
    // two controllers reload. These are process-wide singletons, so the reloads come last, to read
    // from this test's new store.
    void SetUp() override {
        AssetCipher::setKeyResources(protection::assetKey());
        engine::UserDefault::setInstance(std::make_unique<protection::CipherStore>(storePath()));
        GameDefine::getInstance()->setLevelMax(60);  // the shipped missions
        engine::FileUtils::getInstance()->setSearchPaths({"Resources_origin//", "Resources_en//"});
        WXmlReader::getInstance()->preload("strings.data");
        DatabaseController::getInstance()->reload();
        SettingController::getInstance()->reload();
    }
    // Runs before the fixture's members are destroyed, so the store is closed by the time _dir
    // deletes the folder it lies in.
    void TearDown() override { engine::UserDefault::setInstance(nullptr); }

    std::string storePath() const { return _dir.path() + "UserDefault.sqlite"; }
    // The streams text goes into the shell command as it is: "2>/dev/null" leaves the JSON alone
    // in the output, while "2>&1" mixes the error text in so that it can be checked. The single
    // quotes keep a path with spaces in one piece.
    tessaro::testing::ProgramRun dump(const std::string& dataDir, const char* streams = "") {
        return runCommand("'" TESSARO_TOOL "' save-dump --data '" + dataDir + "' " + streams);
    }
    // TearDown makes the same call again afterwards, so clearing an instance that is already
    // cleared has to stay harmless.
    void closeStore() { engine::UserDefault::setInstance(nullptr); }

    TempDir _dir;
};

TEST_F(SaveDumpTest, PrintsEveryKnownEntryByNameWithWhatTheGameReads) {
    auto* db = DatabaseController::getInstance();
    db->setLevelNow(6);
    db->setStarTarget(2, 3);
    db->setStarTarget(60, 1);
    db->setHighScore(2, 800);
    db->addSpecial(42);
    AchievementController::getInstance()->loadContent();
    // One action is enough for achievement 55, whose entry becomes 1|1|0 in the expected text; 56
    // to 62 stay at 1|0|0.
    AchievementController::getInstance()->addAction(ACHIEVEMENT_TYPE_FIRE, 1);
    SettingController::getInstance()->setVolumeBackground(0.0f);
    SettingController::getInstance()->setVolumeEffect(0.5f);
    // Two places but a single score: the second place is still printed, with an empty name and a
    // score of 0.
    WTop::getInstance()->setTopNumber(2);
    // The quotes and the backslash in the name must come out escaped in the JSON.
    WTop::getInstance()->insertScore("Ada \"the\" \\ first", 300);
    WTop::getInstance()->saveUserData();
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("something else", 1);                                  // not the game's
    // A known name holding the wrong type is printed as null, whereas the unknown name above does
    // not appear at all.
    store->setStringForKey(GameFunction::_getKey("IMAGE_DOWNLOAD_COUNTER"), "2");  // wrong type
    closeStore();

    const std::string expected =
        "{\"XL_LEVEL_NOW\":6,\"XL_STAR_2\":3,\"XL_STAR_60\":1,\"XL_HIGHSCORE_2\":800,"
        "\"XL_SPECIAL_COUNT\":42,"
        "\"XL_DATA_ACHIEVEMENT_55\":\"1|1|0\",\"XL_DATA_ACHIEVEMENT_56\":\"1|0|0\","
        "\"XL_DATA_ACHIEVEMENT_57\":\"1|0|0\",\"XL_DATA_ACHIEVEMENT_58\":\"1|0|0\","
        "\"XL_DATA_ACHIEVEMENT_59\":\"1|0|0\",\"XL_DATA_ACHIEVEMENT_60\":\"1|0|0\","
        "\"XL_DATA_ACHIEVEMENT_61\":\"1|0|0\",\"XL_DATA_ACHIEVEMENT_62\":\"1|0|0\","
        "\"XL_DEFAULT_RESET\":true,\"KEY_BACKGROUND_VL\":0,\"KEY_SOUND_VL\":0.5,"
        "\"IMAGE_DOWNLOAD_COUNTER\":null,"
        "\"TOP_NAME_1\":\"Ada \\\"the\\\" \\\\ first\",\"TOP_NAME_2\":\"\","
        "\"TOP_SCORE_1\":300,\"TOP_SCORE_2\":0}\n";
    const auto run = dump(_dir.path(), "2>/dev/null");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, expected);
}

TEST_F(SaveDumpTest, AMissingOrDamagedStoreIsOneLineAndLeftAsItWas) {
    closeStore();
    std::filesystem::remove(storePath());
    auto run = dump(_dir.path(), "2>&1");
    EXPECT_EQ(run.exitCode, 1);
    // With stderr merged in, a single newline means the whole complaint is one line and nothing
    // was printed beside it.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "no store is created";

    const std::string junk = "SQLite format 3";  // a header and nothing behind it
    _dir.put("UserDefault.sqlite", junk + std::string(200, 'x'));
    run = dump(_dir.path(), "2>&1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(TempDir::read(storePath()), junk + std::string(200, 'x'));
    // A second file in the folder, such as a backup or a journal, would fail here.
    for (const auto& entry : std::filesystem::directory_iterator(_dir.path())) {
        EXPECT_EQ(entry.path().filename(), "UserDefault.sqlite") << "nothing moved aside";
    }
}

TEST_F(SaveDumpTest, ReadingChangesNothing) {
    DatabaseController::getInstance()->setLevelNow(3);
    closeStore();
    const std::string before = TempDir::read(storePath());
    // Entries that were never stored are left out, not printed with a default, so the level stands
    // alone.
    EXPECT_EQ(dump(_dir.path(), "2>/dev/null").output, "{\"XL_LEVEL_NOW\":3}\n");
    EXPECT_EQ(TempDir::read(storePath()), before);
}

}  // namespace
