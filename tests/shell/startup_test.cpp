// The real start-up and the menu screens through the root scene: sizes from the frame, the
// loading screen's work, the screens' buttons and the back key, on a store prepared per case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/audio/ChunkCache.h"
#include "engine/platform/audio/SimpleAudioEngine.h"
#include "engine/render/SdlEventPump.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/PageView.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/board/GameDefine.h"
#include "game/bridge/HostCall.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/WHelperAndroid.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/libs/WFile.h"
#include "game/libs/WPreloadPlugins.h"
#include "game/libs/WSupport.h"
#include "game/play/ChooseScene.h"
#include "game/play/MissionEntry.h"
#include "game/play/SelectTargetScene.h"
#include "game/progress/AchievementController.h"
#include "game/progress/DatabaseController.h"
#include "game/progress/SavedKeys.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/ButtonFinder.h"
#include "game/shell/core/NoticeBanner.h"
#include "game/shell/core/ShellButtons.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/screens/HomeScene.h"
#include "game/shell/screens/SplashScene.h"
#include "game/shell/startup/GameApplication.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TempDir.h"

namespace {

using tessaro::testing::EngineTest;

// Both heights follow from fixed widths of 480 and 800: for 1080 x 1920 they are 480 * 1920 / 1080
// = 853.33 and 800 * 1920 / 1080 = 1422.22. A frame wider than 3:4 takes the 3:4 heights, 640 and
// 1066.67, whatever its own height is.
TEST(StartupSizes, DesignAndDeviceSizesFollowTheFrame) {
    struct Case {
        float width, height, designHeight, deviceHeight;
        bool tall;
    } cases[] = {
        {1080, 1920, 853.33f, 1422.22f, false},  // 9:16
        {768, 1024, 640, 1066.67f, false},       // 3:4
        {720, 1560, 1040, 1733.33f, true},       // 9:19.5
        {1280, 1024, 640, 1066.67f, false},      // 5:4 monitor: laid out as 3:4
        {1920, 1080, 640, 1066.67f, false},      // landscape: laid out as 3:4
    };
    for (const Case& c : cases) {
        GameApplication::fixSizes(engine::Size(c.width, c.height));
        EXPECT_NEAR(WDesign::getDesignSize().height, c.designHeight, 0.01) << c.width;
        EXPECT_NEAR(WDesign::getDeviceSize().height, c.deviceHeight, 0.01) << c.width;
        // The scale is 480 / 800, so it stays the same for each frame while the heights change.
        EXPECT_FLOAT_EQ(WDesign::getScale(), 0.6f);
        EXPECT_EQ(ShellButtons::isTallScreen(), c.tall) << c.width;
    }
}

// Runs the real application against a temporary data directory. A case may first fill the store
// with prepareStore(), then calls launch() or launchToHome(), and from there moves time on by hand
// with advance() and frames(). Screens, store and bridge are singletons shared by the whole
// process, so what a case changes in them has to be put back in TearDown().
class StartupTest : public EngineTest {
  protected:
    // The data directory has to be set before anything opens the store, or the case would read and
    // write outside its own directory. The auto-show flag is static and would otherwise carry over
    // from an earlier case.
    void SetUp() override {
        EngineTest::SetUp();
        setenv("TESSARO_DATA_DIR", _data.path().c_str(), 1);
        ChooseScene::resetAutoShow();
    }
    void TearDown() override {
        // An empty function means that no hook was taken, so there is nothing to put back.
        if (_heldRequest) {
            WHelper::getInstance()->requestNewGameHook = _heldRequest;
        }
        // The screens go first, while the store and the engine they use are still there; the base
        // class takes the engine down last.
        BaseScene::destroyInstance();
        engine::UserDefault::setInstance(nullptr);
        unsetenv("TESSARO_DATA_DIR");
        EngineTest::TearDown();
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the later checks of
    // that test still run.
    void launch() {
        ASSERT_TRUE(_game.applicationDidFinishLaunching());
        ASSERT_TRUE(BaseScene::hasInstance());
    }
    // The loading screen's two rests, the fade and the entrance.
    void launchToHome() {
        launch();
        // Home is the current screen by 2.6 seconds and takes input by 3.2, as the first
        // loading-screen test checks, which leaves more than a second for the entrance.
        advance(4.5f);
        ASSERT_EQ(root().getCurrentType(), SCENE_TYPE_HOME);
    }
    // The store of this case, before the game opens it.
    engine::UserDefault& prepareStore() {
        // Has to come before launch(), so that start-up reads the values written here. The reload
        // makes the database controller drop what it held from an earlier case. The returned store
        // is let go in TearDown(), so the reference must not outlive the case.
        GameApplication::installProtection();
        DatabaseController::getInstance()->reload();
        return *engine::UserDefault::getInstance();
    }

    // The promotion request is not sent: its answer comes from the test.
    void holdPromotionAnswers() {
        // The exchange empties the hook and keeps the old one for TearDown(). Call this once per
        // case at most: a second call would store the empty hook over the saved one, and nothing
        // would be restored.
        _heldRequest = std::exchange(WHelper::getInstance()->requestNewGameHook, nullptr);
    }

    // For use after launch(), which asserts that the instance exists.
    BaseScene& root() { return *BaseScene::getInstance(); }
    // Start-up and screen changes switch the whole dispatcher off, so this tells whether a
    // player's tap would reach anything at all.
    bool inputOn() { return director().getEventDispatcher()->isEnabled(); }
    // A tap on the one button a player could press with that picture (the nth of several).
    void press(const std::string& picture, std::size_t nth = 1) {
        // nth counts from 1 and must not be 0, since the index is nth - 1. With too few matches
        // the assert returns before the tap.
        auto buttons = ButtonFinder::pressable(picture);
        ASSERT_GE(buttons.size(), nth) << picture;
        // The centre comes in design units while tap() takes device units, hence the division by
        // kDeviceToDesign.
        tap(ButtonFinder::centreOf(buttons[nth - 1]) * (1 / kDeviceToDesign));
    }
    // Sends the press and the release as a real key does, then runs one frame so that the answer
    // to it can take effect.
    void backKey() {
        director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, true);
        director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, false);
        frames(1);
    }
    // A covered change and the new screen's entrance.
    void settle() { advance(2.0f); }

    // Declared first and so destroyed last: the directory outlives the application that writes
    // into it.
    TempDir _data;
    std::function<void()> _heldRequest;
    int _quits = 0;
    // The quit callback counts instead of ending the test process. It captures this and uses
    // _quits, which is declared earlier and therefore outlives the application.
    GameApplication _game{{.quit = [this] { ++_quits; }}};
};

TEST_F(StartupTest, TheLoadingScreenShowsAtOnceThenHandsOverToHome) {
    launch();
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SPLASH);
    // No time has passed since the launch, so an opacity of 0 means that the loading screen is
    // uncovered from its first frame.
    EXPECT_EQ(root().getFadeLayer()->getOpacity(), 0);
    // Mode 3 is the one the time button picks in the mode-choice test below.
    EXPECT_EQ(GameDefine::getInstance()->getTypeGame(), 3);
    EXPECT_GT(GameDefine::getInstance()->getLevelMax(), 1);
    advance(2.1f);
    // Input is already off although the loading screen is still current: the change to home has
    // begun, and a tap now must not start another.
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SPLASH);
    advance(0.5f);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_HOME);
    advance(0.6f);
    EXPECT_TRUE(inputOn());
    // The entrance has started: the play button slides in from the right.
    auto* home = static_cast<HomeScene*>(root().getCurrentScreen());
    // The position is read once input is back and compared 1.5 seconds later; a smaller x means
    // that the button has moved to the left.
    engine::Node* play = home->getNamed("btnPlay");
    const float start = play->getPositionX();
    advance(1.5f);
    EXPECT_LT(play->getPositionX(), start);
    EXPECT_TRUE(home->isFolded());
}

TEST_F(StartupTest, TheLoadingScreenSpreadsItsPreloadAndHomeFindsItAllLoaded) {
    // The shipped list's pictures not loaded yet (the large ones an earlier case left are let go).
    WSupport::releaseLargeUnusedPictures();
    // The frame cache answers null for a picture it does not hold, so asking does not load
    // anything and cannot disturb the count.
    const auto isLoaded = [](const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    };
    launch();
    // The later screens' backgrounds and the board's pictures wait for the change to each.
    const std::vector<std::string> learned =
        WSupport::split(WFile::getContentFile(SplashScene::kPreloadList), '|');
    const std::set<std::string> later = BaseScene::picturesOnlyOthersShow(SCENE_TYPE_HOME, learned);
    // These three check the premise. If the list no longer named these pictures, or sorted them
    // differently, the checks at the end would pass without proving anything.
    ASSERT_EQ(later.count("bg/bg2.png"), 1u);
    ASSERT_EQ(later.count("fx/fx_blue_1.png"), 1u);
    ASSERT_EQ(later.count("bg/bg_home.png"), 0u);
    // The dialogs' come over home's fade-in.
    std::vector<std::string> names, dialogs;
    for (const std::string& name : learned) {
        // Leaves out empty entries, pictures that are already in the cache and those that wait for
        // a later screen. The rest is split by folder, because dialog pictures have a later
        // deadline than the others.
        if (!name.empty() && !isLoaded(name) && later.count(name) == 0) {
            (name.starts_with(SplashScene::kAfterHomeFolder) ? dialogs : names).push_back(name);
        }
    }
    // With an empty list "all loaded" would hold for 0 of 0.
    ASSERT_FALSE(names.empty());
    ASSERT_FALSE(dialogs.empty());
    const auto loaded = [&](const std::vector<std::string>& of) {
        return std::count_if(of.begin(), of.end(), isLoaded);
    };
    advance(SplashScene::kRestSeconds);
    // Two frames into the preload some pictures must still be missing, or the work was done in one
    // go and would have held up the loading screen.
    frames(2);
    EXPECT_LT(loaded(names), std::ssize(names)) << "not all in the preload's first frames";
    advance(1.6f);
    ASSERT_EQ(root().getCurrentType(), SCENE_TYPE_HOME);
    EXPECT_EQ(loaded(names), std::ssize(names));
    EXPECT_LT(loaded(dialogs), std::ssize(dialogs)) << "held beside both screens' backgrounds";
    // The dialogs' pictures have until the end of the fade, which is when input returns and a tap
    // could open a dialog.
    advance(BaseScene::kFadeOutSeconds);
    EXPECT_EQ(loaded(dialogs), std::ssize(dialogs)) << "not ready when a tap can open one";
    for (const char* background :
         {"bg/bg2.png", "ingame/bg_main.png", "bg/bg_loading.png", "fx/fx_blue_1.png"}) {
        EXPECT_FALSE(isLoaded(background)) << background << " is not on show at home";
    }
}

TEST_F(StartupTest, LastRunsDownloadsAreDeletedAndThePreloadListCopiedOnce) {
    auto& store = prepareStore();
    // The counter bounds the clean-up: with 3 stored, numbers 1 to 3 go along with their .tmp
    // files, and number 4 is left alone.
    store.setIntegerForKey(SavedKeys::key(SavedKeys::kImageDownloadCounter), 3);
    for (int i = 1; i <= 3; ++i) {
        _data.put("img_download_" + std::to_string(i) + ".png", "old");
        _data.put("img_download_" + std::to_string(i) + ".png.tmp", "old");
    }
    _data.put("img_download_4.png", "kept: beyond the counter");
    launch();
    advance(1.1f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(
            std::filesystem::exists(_data.path() + "img_download_" + std::to_string(i) + ".png"));
        EXPECT_FALSE(std::filesystem::exists(_data.path() + "img_download_" + std::to_string(i) +
                                             ".png.tmp"));
    }
    EXPECT_TRUE(std::filesystem::exists(_data.path() + "img_download_4.png"));
    // The default of -1 tells a counter that was reset to 0 from a key that is missing.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(
                  SavedKeys::key(SavedKeys::kImageDownloadCounter), -1),
              0);

    const std::string list = _data.path() + SplashScene::kPreloadList;
    ASSERT_TRUE(std::filesystem::exists(list));
    // The added line marks the copy in the data directory. Copying the shipped list over it would
    // lose the line, so equal text before and after shows that an existing list is kept. The
    // temporary stream closes at the end of the statement, so the line is on disk before it is
    // read back.
    std::ofstream(list, std::ios::app) << "bg/bg2.png\n";
    std::stringstream before;
    before << std::ifstream(list).rdbuf();
    SplashScene::copyPreloadList();  // as the next start does
    std::stringstream after;
    after << std::ifstream(list).rdbuf();
    EXPECT_EQ(after.str(), before.str());
}

TEST_F(StartupTest, TheModeChoiceSetsTheModeAndLevelOneForEachMode) {
    struct Case {
        const char* picture;
        int mode;
        int screen;
    } cases[] = {
        {"item/btn_classic.png", 2, SCENE_TYPE_GAME},
        {"item/btn_mission.png", 1, SCENE_TYPE_SELECT_TARGET},
        {"item/btn_time.png", 3, SCENE_TYPE_GAME},
        {"item/btn_special_mode.png", 4, SCENE_TYPE_GAME},
    };
    launchToHome();
    for (const Case& c : cases) {
        // Any level other than 1 will do: it shows that the button sets level 1 and that the value
        // is not just left over.
        GameDefine::getInstance()->setLevelGame(7);
        root().changeScene(SCENE_TYPE_CHOOSE);
        settle();
        press(c.picture);
        // Mode and level are read before settle(), so they must be set by the tap itself and be
        // ready when the next screen is built.
        EXPECT_EQ(GameDefine::getInstance()->getTypeGame(), c.mode) << c.picture;
        EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 1) << c.picture;
        settle();
        EXPECT_EQ(root().getCurrentType(), c.screen) << c.picture;
    }
}

TEST_F(StartupTest, TheLevelSelectShowsStarsLocksAndOpensOnThePageReached) {
    prepareStore();
    GameDefine::getInstance()->setLevelMax(50);
    auto* database = DatabaseController::getInstance();
    database->setLevelNow(20);
    // Missions 1 to 4 add up to 3 + 2 + 1 + 0 = 6 stars, the number expected in the header.
    const int stars[] = {3, 2, 1, 0};
    for (int level = 1; level <= 4; ++level) {
        database->setStarTarget(level, stars[level - 1]);
    }
    launchToHome();
    // Read again after the launch, since start-up sets the number of levels from the mission list
    // and may replace the 50 from above.
    const int levels = GameDefine::getInstance()->getLevelMax();
    root().changeScene(SCENE_TYPE_SELECT_TARGET);
    settle();
    auto* select = static_cast<SelectTargetScene*>(root().getCurrentScreen());
    EXPECT_EQ(select->getStarLabel()->getString(), SelectTargetScene::starText(6, levels * 3));
    const int perPage = select->getPerPage();
    ASSERT_GT(perPage, 0);
    // Rounds up, so a last page that is only partly filled counts too: 50 levels at 12 per page
    // give 61 / 12 = 5 pages.
    EXPECT_EQ(static_cast<int>(select->getPageView()->getPages().size()),
              (levels + perPage - 1) / perPage);
    EXPECT_EQ(select->getPageView()->getCurrentPageIndex(), SelectTargetScene::pageOf(20, perPage));

    // The page on show holds mission 20 open and every later one locked, which ignore taps.
    const int first = SelectTargetScene::pageOf(20, perPage) * perPage + 1;
    EXPECT_EQ(ButtonFinder::pressable("item/item_level_open.png").size(),
              static_cast<std::size_t>(20 - first + 1));
    press("item/item_level_lock.png");
    settle();
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SELECT_TARGET);
    // Mission 20 is the last open one on its page, so its place among the open buttons equals
    // their number.
    press("item/item_level_open.png", static_cast<std::size_t>(20 - first + 1));
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 20);
    settle();
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_GAME);
}

// A damaged map opens no game: the player stays on the level select and is told, the log names
// the map and what is wrong, and nothing saved changes. The next mission from a result dialog
// takes the same way in.
TEST_F(StartupTest, AMapThatCannotBePlayedOpensNoGame) {
    prepareStore();
    GameDefine::getInstance()->setLevelMax(50);
    DatabaseController::getInstance()->setLevelNow(3);
    launchToHome();
    TempDir shadow;
    // Breaks two rules at once, the board size and the number of turns, to show that both end up
    // in one log line.
    shadow.put("map/map2.txt", "// MAP-MODE\nwidth:12\nheight:12\nturn_play:0\n");
    // The temporary directory is searched ahead of the shipped files, so this map2.txt hides the
    // real one while the other maps stay as they are.
    engine::FileUtils::getInstance()->addSearchPath(shadow.path(), true);
    GameDefine::getInstance()->setTypeGame(1);
    GameDefine::getInstance()->setLevelGame(1);
    root().changeScene(SCENE_TYPE_SELECT_TARGET);
    settle();
    // Taken after the set-up and just before the tap, so any key added or removed later comes from
    // the refused mission.
    const std::vector<std::string> saved = engine::UserDefault::getInstance()->allKeys();

    engine::LogCapture log;
    // With mission 3 reached, missions 1 to 3 are open on the first page, and the second open
    // button is mission 2.
    press("item/item_level_open.png", 2);
    settle();
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SELECT_TARGET);
    EXPECT_EQ(TopLayer::getInstance()->getNotice()->shownText(), MissionEntry::kNotice);
    EXPECT_EQ(log.count("level: map/map2.txt cannot be played: the board is 12 x 12, the largest "
                        "is 8 x 10; \"turn_play\" is missing or 0"),
              1);
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 1);
    EXPECT_EQ(DatabaseController::getInstance()->getLevelNow(), 3);
    EXPECT_EQ(engine::UserDefault::getInstance()->allKeys(), saved);

    // Starts from home, so that arriving at the level select shows the refused call itself leading
    // there.
    root().changeScene(SCENE_TYPE_HOME);
    settle();
    // A refusal returns false and still changes the screen, to the level select. Mission 3 has an
    // undamaged map and opens from the same place.
    EXPECT_FALSE(MissionEntry::open(2));
    settle();
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SELECT_TARGET);
    EXPECT_TRUE(MissionEntry::open(3));
    settle();
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_GAME);
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 3);
}

TEST_F(StartupTest, ADamagedMissionListIsLoggedAndShown) {
    launchToHome();
    TempDir shadow;
    // The value follows a space where the map file above uses a colon, and it is read as 0, not
    // 60.
    shadow.put("config/config_quest.txt", "max_level 60\n");
    engine::FileUtils::getInstance()->addSearchPath(shadow.path(), true);
    {
        engine::LogCapture log;
        // The launch has already read the shipped list, so this step is run again by hand to read
        // the damaged one.
        GameApplication::prepareRootScene();
        EXPECT_TRUE(log.contains(
            "config: config/config_quest.txt gives \"max_level\" 0; no mission can be played"));
    }
    EXPECT_EQ(GameDefine::getInstance()->getLevelMax(), 0);
    root().changeScene(SCENE_TYPE_SELECT_TARGET);
    settle();
    // With no levels to show, the level select gives its notice on entry, without a tap.
    EXPECT_EQ(TopLayer::getInstance()->getNotice()->shownText(), MissionEntry::kNotice);
}

// A total of 150 has three digits, so 3 becomes 003, while a total of 0 needs no padding. The page
// is (level - 1) / perPage: 11 / 12 = 0 for mission 12 and 12 / 12 = 1 for mission 13.
TEST(LevelSelect, TheHeaderPadsTheStarsToTheTotalsLength) {
    EXPECT_EQ(SelectTargetScene::starText(3, 150), "003/150");
    EXPECT_EQ(SelectTargetScene::starText(150, 150), "150/150");
    EXPECT_EQ(SelectTargetScene::starText(0, 0), "0/0");
    EXPECT_EQ(SelectTargetScene::pageOf(1, 12), 0);
    EXPECT_EQ(SelectTargetScene::pageOf(12, 12), 0);
    EXPECT_EQ(SelectTargetScene::pageOf(13, 12), 1);
}

TEST_F(StartupTest, TheBackKeyLeadsBackOneScreenAndQuitsFromHome) {
    launchToHome();
    root().changeScene(SCENE_TYPE_SELECT_TARGET);
    settle();
    backKey();
    settle();
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_CHOOSE);
    backKey();
    settle();
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_HOME);
    // An open dialog takes the back key before home does: the key closes it and does not count as
    // the first of the two that quit.
    TopLayer::getInstance()->setVisibleBoxSetting(true, false);
    advance(0.4f);
    backKey();
    EXPECT_FALSE(TopLayer::getInstance()->shownDialog().has_value());
    EXPECT_EQ(_quits, 0);
    advance(0.4f);

    // On home a first back key asks for a second one within two seconds.
    const auto* home = static_cast<HomeScene*>(root().getCurrentScreen());
    backKey();
    EXPECT_EQ(_quits, 0);
    ASSERT_NE(home->getQuitNotice(), nullptr);
    EXPECT_TRUE(home->getQuitNotice()->isVisible());
    EXPECT_EQ(home->getQuitNotice()->getString(), "Press back again to quit");
    // Just past the two seconds, so the next key counts as a first one again; the 1.9 seconds
    // further down stay just inside them.
    advance(2.05f);
    EXPECT_FALSE(home->getQuitNotice()->isVisible());
    backKey();
    EXPECT_EQ(_quits, 0) << "too late: this one asks again";
    advance(1.9f);
    backKey();
    EXPECT_EQ(_quits, 1);
}

// The phone's life as SDL's Android port sends it, through the real event pump into the game.
TEST_F(StartupTest, BackgroundStopsPlayAndSoundLowMemoryLetsCachesGoTerminatingQuits) {
    // The events go through SDL's own queue, so its event subsystem has to be running. The
    // SDL_QuitSubSystem at the end balances this call.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    launchToHome();
    // Counts the pump's quit hook, which is separate from the quit callback given to the
    // application and counted in _quits.
    int ends = 0;
    engine::SdlEventPump pump;
    pump.setApplication(&_game);
    pump.setHooks({.quit = [&ends] { ++ends; },
                   .toggleFullscreen = nullptr,
                   .resized = nullptr,
                   .exposed = nullptr,
                   .renderReset = nullptr});
    // Polls after each event, so that the state between two events can be checked as well as the
    // final one.
    const auto send = [&pump](Uint32 type) {
        tessaro::testing::pushEvent(type);
        pump.pollAll();
    };
    auto* music = engine::SimpleAudioEngine::getInstance();
    ASSERT_TRUE(music->isBackgroundMusicPlaying());

    send(SDL_APP_WILLENTERBACKGROUND);
    send(SDL_APP_DIDENTERBACKGROUND);
    EXPECT_FALSE(director().isAnimating());
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    send(SDL_APP_WILLENTERFOREGROUND);
    // Play resumes at the second foreground event, not at the first, which still belongs to the
    // time in the background.
    EXPECT_FALSE(director().isAnimating());
    send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(director().isAnimating());
    EXPECT_TRUE(music->isBackgroundMusicPlaying());

    // A picture not on show and a sound decoded but not playing go; what is on show and what
    // plays stay.
    auto* pictures = engine::SpriteFrameCache::getInstance();
    // Loads a picture that home does not show, as the one to be let go; bg_home.png is on show and
    // has to survive.
    ASSERT_TRUE(WSupport::checkTextureCache("bg/bg2.png", true));
    ASSERT_NE(pictures->getSpriteFrameByName("bg/bg_home.png"), nullptr);
    auto* audio = WAudioControl::getInstance();
    // Preloaded but never played, so nothing holds it, while the other effect is still playing
    // when memory runs low.
    audio->preloadEffect("sound/snd_button.mp3");
    audio->playEffectSound("sound/snd_box_break.mp3", true, nullptr);
    auto& sounds = engine::ChunkCache::getInstance();
    ASSERT_TRUE(sounds.isLoaded("sound/snd_button.mp3"));
    frames(1);
    send(SDL_APP_LOWMEMORY);
    EXPECT_EQ(pictures->getSpriteFrameByName("bg/bg2.png"), nullptr);
    EXPECT_NE(pictures->getSpriteFrameByName("bg/bg_home.png"), nullptr);
    EXPECT_FALSE(sounds.isLoaded("sound/snd_button.mp3"));
    EXPECT_TRUE(sounds.isLoaded("sound/snd_box_break.mp3"));
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    // What went is read again when asked for.
    EXPECT_TRUE(WSupport::checkTextureCache("bg/bg2.png", true));
    audio->stopEffectSound("sound/snd_box_break.mp3");

    send(SDL_APP_TERMINATING);
    EXPECT_EQ(ends, 1);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(StartupTest, HomeFoldsItsGroupOutOnlyOncePerTurnAndButtonsOpenTheirDialogs) {
    launchToHome();
    auto* home = static_cast<HomeScene*>(root().getCurrentScreen());
    EXPECT_TRUE(ButtonFinder::pressable("button/btn_credit.png").empty());
    press("button/btn_default.png");
    // The turn begun by the tap is still running. If this call counted, the group would fold back
    // in and the check below would find it folded.
    home->toggleFold();  // within the turn: ignored
    advance(0.2f);
    EXPECT_FALSE(home->isFolded());
    // Unfolding has to restore both touch and full opacity: a button left with one of them would
    // be visible but dead, or live but unseen.
    for (WButtonSprite* button : home->getFoldButtons()) {
        EXPECT_TRUE(button->isTouchEnabled());
        EXPECT_EQ(button->getOpacity(), 255);
    }
    press("button/btn_help.png");
    EXPECT_EQ(TopLayer::getInstance()->shownDialog(), TopLayer::Dialog::Help);
    EXPECT_EQ(home->getRewardBadge()->getString(), std::to_string(BaseScene::rewardCount()));
}

TEST_F(StartupTest, ATapStormOnPlayDuringTheChangeMakesOneChange) {
    launchToHome();
    // Taken before the first tap, because the play button is gone once the screen changes and the
    // later taps need the same point. at(0) throws if there is no such button, where [0] would be
    // undefined.
    const engine::Vec2 play =
        ButtonFinder::centreOf(ButtonFinder::pressable("button/btn_play.png").at(0)) *
        (1 / kDeviceToDesign);
    tap(play);
    ASSERT_TRUE(root().isChanging());
    // Long enough for the choice screen to be in place and short enough that the change is not
    // over, so the taps fall on a new screen that is still coming in.
    advance(0.6f);
    const WScene* choice = root().getCurrentScreen();
    ASSERT_EQ(root().getCurrentType(), SCENE_TYPE_CHOOSE);
    for (int i = 0; i < 12; ++i) {
        tap(play);
    }
    settle();
    // The same pointer as before the taps shows that the screen was not replaced by a second
    // change.
    EXPECT_EQ(root().getCurrentScreen(), choice);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(root().isChanging());
}

TEST_F(StartupTest, SpecialItemsAddedToTheStoreShowTheNotification) {
    launchToHome();
    auto* database = DatabaseController::getInstance();
    const int before = database->getSpecialCount();
    auto* host = TopLayer::getInstance();
    EXPECT_EQ(host->getShownSpecialCount(), before);
    database->addSpecial(20);
    // The badge is there as soon as the store changes, with no frame in between. The count reaches
    // its new value within 0.6 seconds, and the badge is gone a second later.
    ASSERT_NE(host->getSpecialBadge(), nullptr);
    advance(0.6f);
    EXPECT_EQ(host->getShownSpecialCount(), before + 20);
    advance(1.0f);
    EXPECT_EQ(host->getSpecialBadge(), nullptr);
}

TEST_F(StartupTest, AScreensBackgroundsAndSoundsGoWhenItIsLeftAndComeAheadOfItsReturn) {
    launchToHome();
    // This local name hides the fixture's frames() helper, so time moves on through advance() and
    // settle() in this test.
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* textures = engine::TextureCache::getInstance();
    const auto loaded = [&](const char* name) { return frames->getSpriteFrameByName(name); };
    // A renamed picture would leave its screen's list naming nothing.
    for (const std::string& name :
         BaseScene::picturesOnlyOthersShow(SCENE_TYPE_SPLASH, WPreloadPlugins::names())) {
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(name)) << name;
    }
    struct Step {
        SceneType to;
        const char* comes;  // asked for as the cover starts, shown after the change
        const char* goes;   // the screen left's, let go
    };
    // The order matters: each step leaves the screen that the step before it reached. Home is left
    // twice, to check two of its pictures, bg_home.png and bg_lab.png.
    const Step steps[] = {
        {SCENE_TYPE_CHOOSE, "bg/bg2.png", "bg/bg_home.png"},
        {SCENE_TYPE_HOME, "bg/bg_home.png", "bg/bg2.png"},
        {SCENE_TYPE_CHOOSE, "bg/bg2.png", "bg/bg_lab.png"},
        {SCENE_TYPE_GAME, "ingame/bg_main.png", "bg/bg2.png"},
        {SCENE_TYPE_HOME, "bg/bg_home.png", "ingame/bg_main.png"},
    };
    for (const Step& step : steps) {
        root().changeScene(step.to);
        // Checked before any frame runs, so the request has to be made by changeScene() itself,
        // giving the decoding the length of the cover.
        EXPECT_TRUE(textures->isPrefetching(step.comes)) << step.comes << " not asked ahead";
        settle();
        EXPECT_NE(loaded(step.comes), nullptr) << step.comes;
        EXPECT_EQ(loaded(step.goes), nullptr) << step.goes << " still held";
        // After the change no decoding may be left over that could still bring in a picture nobody
        // asked to keep.
        EXPECT_FALSE(textures->isDecoding());
        // Only the game plays its sounds; they are decoded before its first move.
        EXPECT_EQ(engine::ChunkCache::getInstance().isLoaded("sound/snd_object_fell_3.mp3"),
                  step.to == SCENE_TYPE_GAME)
            << "after the change to " << step.to;
        // The board's pieces and effects come with the game and go with it.
        EXPECT_EQ(loaded("fx/fx_blue_1.png") != nullptr, step.to == SCENE_TYPE_GAME)
            << "after the change to " << step.to;
    }
}

TEST_F(StartupTest, ThePromotionButtonFadesInOnlyWhenAPromotionIsReady) {
    launchToHome();
    // No promotion server here: the request fails at once and the button stays transparent.
    EXPECT_FALSE(static_cast<bool>(WHelper::getInstance()->newGameListener));
    advance(0.4f);
    EXPECT_TRUE(ButtonFinder::pressable("button/item_newgame.png").empty());

    // With the answer still to come, home listens; a ready promotion fades the button in.
    holdPromotionAnswers();
    // Home has to be left and entered again, because its first request was answered before the
    // hook was taken away.
    root().changeScene(SCENE_TYPE_CHOOSE);
    settle();
    root().changeScene(SCENE_TYPE_HOME);
    settle();
    ASSERT_TRUE(static_cast<bool>(WHelper::getInstance()->newGameListener));
    WHelper::getInstance()->notifyNewGame(true);
    advance(0.4f);
    EXPECT_EQ(ButtonFinder::pressable("button/item_newgame.png").size(), 1u);
    // A screen that has gone leaves no listener behind for a late answer.
    root().changeScene(SCENE_TYPE_CHOOSE);
    settle();
    // The change goes on past the mode choice, which waits for a promotion too, to a screen where
    // no listener remains.
    root().changeScene(SCENE_TYPE_SELECT_TARGET);
    settle();
    EXPECT_FALSE(static_cast<bool>(WHelper::getInstance()->newGameListener));
}

TEST_F(StartupTest, TheModeChoiceOpensAReadyPromotionByItselfOncePerRun) {
    launchToHome();
    holdPromotionAnswers();
    root().changeScene(SCENE_TYPE_CHOOSE);
    settle();
    // Entering the screen does not use up the one automatic opening; a ready answer does.
    EXPECT_TRUE(ChooseScene::isAutoShowPending());
    WHelper::getInstance()->notifyNewGame(true);
    frames(1);
    EXPECT_EQ(TopLayer::getInstance()->shownDialog(), TopLayer::Dialog::NewGame);
    EXPECT_FALSE(ChooseScene::isAutoShowPending());
    // The dialog is closed before the second visit, so that a dialog shown at the end could only
    // have been opened again by the second answer.
    TopLayer::getInstance()->setVisibleBoxNewGame(false, false);
    root().changeScene(SCENE_TYPE_HOME);
    settle();
    root().changeScene(SCENE_TYPE_CHOOSE);
    settle();
    WHelper::getInstance()->notifyNewGame(true);
    frames(1);
    EXPECT_FALSE(TopLayer::getInstance()->shownDialog().has_value());
}

}  // namespace

namespace {

// The host as the bridge sees it: online, keeping the achievement unlocks it is sent.
struct UnlockRecorder : HostChannel {
    std::string invoke(const HostCall& call) override {
        if (call.method == "unlockAchievement") {
            unlocks->push_back(call.describe());
        }
        return call.method == "isNetworked" ? "1" : "";
    }
    std::shared_ptr<std::vector<std::string>> unlocks;
};

TEST_F(StartupTest, ClaimedAchievementsAreSentAgainOnceAtAnOnlineStart) {
    auto& store = prepareStore();
    store.setStringForKey(SavedKeys::key(SavedKeys::kAchievement, 0), "500|1|1");
    // Loads after the record is stored, so that the controller holds the claimed achievement
    // before start-up looks for it.
    AchievementController::getInstance()->loadContent();
    auto recorder = std::make_unique<UnlockRecorder>();
    auto unlocks = std::make_shared<std::vector<std::string>>();
    recorder->unlocks = unlocks;
    // The list must already be attached, as the recorder is moved away here, and the channel must
    // be in place before launch(), which does the sending.
    WHelperAndroid::getInstance()->setChannel(std::move(recorder));
    launch();
    // Takes the test's channel out of the singleton before the next case; the list stays alive
    // through the test's own pointer.
    WHelperAndroid::getInstance()->setChannel(nullptr);
    // Comparing the whole list also fails on a second sending or on an unlock for another
    // achievement.
    EXPECT_EQ(*unlocks,
              std::vector<std::string>{"unlockAchievement(\"" +
                                       AchievementController::platformIdentifier(0) + "\")"});
}

}  // namespace
