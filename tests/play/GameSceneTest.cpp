/*
 * Builds a running game scene for tests and gives them a player's means to act on it: open a mode
 * and level, wait, press, drag and look at the board. SetUp installs file utilities, a store and a
 * host channel of its own in place of the process-wide ones, working on two temporary folders, and
 * registers the screens and dialogs; TearDown withdraws them in a fixed order. The game and board
 * are looked up from the current screen at each call, so helpers do not hold on to a scene that
 * has been replaced.
 */
#include "tests/play/GameSceneTest.h"

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelLayout.h"
#include "game/board/JewelModeSetup.h"
#include "game/bridge/WHelperAndroid.h"
#include "game/libs/WDesign.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/progress/DatabaseController.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherFileUtils.h"
#include "game/protection/CipherStore.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/BoxHelp.h"
#include "game/shell/core/BoxPause.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/startup/AssetSearchPaths.h"
#include "tests/support/LayoutMap.h"
#include "tests/support/TempDir.h"

namespace tessaro::testing {
namespace {

struct RecordingHost : HostChannel {
    std::string invoke(const HostCall& call) override {
        calls->push_back(call);
        return "";
    }
    // Shared with the fixture: the host itself is handed over to the channel's owner, and the test
    // still reads the calls through its own pointer. It must be set before the first invoke.
    std::shared_ptr<std::vector<HostCall>> calls;
};

// A game whose board is laid out from a map's "MAP-ITEM" rows.
class LaidOutGame : public GameScene {
  public:
    explicit LaidOutGame(std::string map) : _map(std::move(map)) {}

  protected:
    bool _buildBoard(JewelGame& board) override {
        // With no layout given, the board is built the way the game normally does it.
        if (_map.empty()) {
            return GameScene::_buildBoard(board);
        }
        const bool mission = GameDefine::getInstance()->getMode() == GameMode::Mission;
        const std::string path =
            mission ? JewelModeSetup::missionMap(GameDefine::getInstance()->getLevelGame())
                    : "map/layout.txt";
        // Copied so that the callback holds the text itself and does not reach back into this
        // scene.
        const std::string rows = _map;
        return JewelModeSetup::buildWithMap(board, path, [rows](JewelGame& laid) {
            JewelLayout::apply(laid, JewelLayout::readItems(rows));
        });
    }

  private:
    std::string _map;
};

// The height of a 16:9 screen 800 wide, about 1422.2.
constexpr float kDeviceHeight = 800 * 16.0f / 9.0f;

}  // namespace

// Constructor and destructor are defined where TempDir's header is included, because destroying a
// unique_ptr needs the complete type.
GameSceneTest::GameSceneTest() = default;
GameSceneTest::~GameSceneTest() = default;

void GameSceneTest::SetUp() {
    EngineTest::SetUp();
    _assets = std::make_unique<TempDir>();
    _data = std::make_unique<TempDir>();
    AssetCipher::setKeyResources("plume.k4r");
    auto files = std::make_unique<protection::CipherFileUtils>();
    files->setWritablePath(_data->path());
    // The temporary folder is searched first, so a file a test puts there wins over a game asset
    // of the same name.
    std::vector<std::string> paths{_assets->path()};
    for (const std::string& path : assetSearchPaths()) {
        paths.push_back(path);
    }
    files->setSearchPaths(paths);
    engine::FileUtils::setInstance(std::move(files));
    engine::UserDefault::setInstance(
        std::make_unique<protection::CipherStore>(_data->path() + "UserDefault.sqlite"));
    // The controller is shared by the whole process, so it is reloaded once the new files and
    // store are in place.
    DatabaseController::getInstance()->reload();
    GameDefine::getInstance()->setLevelMax(20);
    auto host = std::make_unique<RecordingHost>();
    host->calls = _calls;
    WHelperAndroid::getInstance()->setChannel(std::move(host));

    WDesign::setDesignSize(engine::Size(kDesignWidth, kDesignHeight));
    WDesign::setDeviceSize(engine::Size(800, kDeviceHeight));
    // The callback reads _layout when the screen is opened, not now, so a test may still set it
    // after SetUp. It also holds this fixture, which is why TearDown has to clear it.
    BaseScene::registerScreen(
        SCENE_TYPE_GAME,
        {.create = [this]() -> WScene* {
             auto* game = engine::makeAutoreleased<LaidOutGame>(_layout);
             game->setupCallback();
             return game;
         },
         .updateSpecialCount =
             [](WScene* screen) { static_cast<GameScene*>(screen)->_updateSpecialCount(); }});
    BaseScene::registerScreen(SCENE_TYPE_CHOOSE, {.create = [] { return WScene::create(); }});
    TopLayer::registerDialog(TopLayer::Dialog::Pause, [](std::function<void()> close) {
        auto* box = BoxPause::create();
        box->setCloseCallback(std::move(close));
        return box;
    });
    TopLayer::registerDialog(TopLayer::Dialog::Help, [](std::function<void()> close) {
        auto* box = BoxHelp::create();
        box->setCloseCallback(std::move(close));
        return box;
    });
    scene()->addChild(BaseScene::getInstance());
}

void GameSceneTest::TearDown() {
    // The scene goes first, while the files, store and channel it may use are still installed.
    BaseScene::destroyInstance();
    BaseScene::registerScreen(SCENE_TYPE_GAME, {});
    BaseScene::registerScreen(SCENE_TYPE_CHOOSE, {});
    TopLayer::registerDialog(TopLayer::Dialog::Pause, {});
    TopLayer::registerDialog(TopLayer::Dialog::Help, {});
    EngineTest::TearDown();
    WHelperAndroid::getInstance()->setChannel(nullptr);
    engine::UserDefault::setInstance(nullptr);
    engine::FileUtils::setInstance(nullptr);
    // The folders go last, after the file utilities and the store that work in them.
    _assets.reset();
    _data.reset();
}

void GameSceneTest::putAsset(const std::string& name, const std::string& content) {
    _assets->put(name, content);
    // A lookup made earlier may have remembered a miss or a lower-ranked copy; without the purge
    // the new file could stay unseen.
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

std::string GameSceneTest::mapText(int width, int height, const std::vector<std::string>& rows,
                                   const std::string& extra) {
    return layoutMap(width, height, rows, extra);
}

GameScene* GameSceneTest::open(int mode, int level) {
    // Mode and level are set before the scene changes, because building the board reads both to
    // choose its map.
    GameDefine::getInstance()->setTypeGame(mode);
    GameDefine::getInstance()->setLevelGame(level);
    // A mission reads its own map file; the other modes look for map/layout.txt, which has to
    // exist before the scene opens.
    if (!_layout.empty() && gameModeOf(mode) != GameMode::Mission) {
        putAsset("map/layout.txt", _layout);
    }
    BaseScene::getInstance()->attackChangeScene(SCENE_TYPE_GAME);
    frames(1);
    return game();
}

GameScene* GameSceneTest::game() const {
    // Null while another screen is showing, the choose screen for example; board() passes that
    // null on.
    return dynamic_cast<GameScene*>(BaseScene::getInstance()->getCurrentScreen());
}

JewelGame* GameSceneTest::board() const {
    return game() ? game()->getBoard() : nullptr;
}

int GameSceneTest::sceneType() const {
    return BaseScene::getInstance()->getCurrentType();
}

void GameSceneTest::startPlaying() {
    if (GameDefine::getInstance()->getMode() == GameMode::Mission) {
        // A mission starts with its quest dialog, which has to be closed by its resume button
        // before play begins.
        advance(2);
        engine::Node* dialog = game()->getQuestDialog();
        ASSERT_NE(dialog, nullptr);
        for (engine::Node* child : dialog->getChildren()) {
            if (auto* button = dynamic_cast<WSprite*>(child);
                button && button->getimageNameNow() == "button/btn_resume.png") {
                press(button);
            }
        }
    }
    advance(3);
}

void GameSceneTest::settle(float limit) {
    // Checks in steps of 0.1 whether the board takes touches again, about ten times for a limit of
    // 1. Running out of time is not reported, so a caller that depends on it must check for
    // itself. The board must exist.
    for (float waited = 0; waited < limit && !board()->getCanTouch(); waited += 0.1f) {
        advance(0.1f);
    }
    advance(0.5f);
}

engine::Vec2 GameSceneTest::pointOf(const engine::Node* node) const {
    const engine::Size size = node->getContentSize();
    // The node's centre is converted to design coordinates and then divided down to device ones,
    // which is what the touch helpers take.
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)) /
           kDeviceToDesign;
}

engine::Vec2 GameSceneTest::cellPoint(int x, int y) const {
    return board()->convertToWorldSpace(board()->_getPositionByXY(x, y)) / kDeviceToDesign;
}

void GameSceneTest::dragCells(int x1, int y1, int x2, int y2) {
    drag(cellPoint(x1, y1), cellPoint(x2, y2), 0.1f);
}

int GameSceneTest::countOnBackground(const std::string& picture) const {
    const auto& children = game()->getBackground()->getChildren();
    return static_cast<int>(
        std::count_if(children.begin(), children.end(), [&](engine::Node* node) {
            auto* sprite = dynamic_cast<WSprite*>(node);
            return sprite && sprite->getimageNameNow() == picture;
        }));
}

bool GameSceneTest::pressInDialog(int dialog, const std::string& picture) {
    // A dialog that is not open and a picture that is not in it both give false.
    engine::Node* box = TopLayer::getInstance()->getDialog(static_cast<TopLayer::Dialog>(dialog));
    if (!box) {
        return false;
    }
    for (engine::Node* node : WSupport::getAllChildren(box)) {
        if (auto* button = dynamic_cast<WSprite*>(node);
            button && button->getimageNameNow() == picture) {
            // Returns right after the first match, so the list is not walked any further once the
            // press may have changed the dialog.
            press(button);
            return true;
        }
    }
    return false;
}

int GameSceneTest::hintedPieces() const {
    int hinted = 0;
    for (int x = 0; x < board()->getWidth(); ++x) {
        for (int y = 0; y < board()->getHeight(); ++y) {
            const JewelItem* item = board()->getItem(x, y);
            // The condition covers both tests, so an empty cell, which has no item, adds 0.
            hinted += item && item->getProperties(PROPERTY_HINT) ? 1 : 0;
        }
    }
    return hinted;
}

std::vector<std::string> GameSceneTest::hostCalls(const std::string& method) const {
    std::vector<std::string> found;
    // Keeps the order in which the calls were made.
    for (const HostCall& call : *_calls) {
        if (call.method == method) {
            found.push_back(call.describe());
        }
    }
    return found;
}

}  // namespace tessaro::testing
