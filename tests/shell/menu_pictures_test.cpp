// The menus' large pictures, let go while a game plays, are asked for again when a change leaves
// the game, the coming screen's first, and decoded over its cover; the loading screen's never
// come back.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/libs/WDesign.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/shell/core/BaseScene.h"
#include "tests/libs/WidgetTest.h"

namespace {

// Each screen shows one picture of a megabyte decoded, as a background would.
const char* const kShown[kSceneTypeCount] = {"mp_loading.png", "mp_home.png", "mp_choose.png",
                                             "mp_lab.png", "mp_game.png"};
constexpr const char* kDialog = "mp_dialog.png";

class MenuPicturesTest : public tessaro::testing::WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WDesign::setDesignSize(engine::Size(480, 480 * 16.0f / 9.0f));
        WDesign::setDeviceSize(engine::Size(800, 800 * 16.0f / 9.0f));
        for (const char* name : kShown) {
            picture(name, 512, 512);
        }
        picture(kDialog, 512, 512);
        for (int type = 0; type < kSceneTypeCount; ++type) {
            const std::string shown = kShown[type];
            BaseScene::registerScreen(static_cast<SceneType>(type), {.create = [shown] {
                                          WScene* screen = WScene::create();
                                          screen->addChild(WSprite::create(shown));
                                          return screen;
                                      }});
        }
        scene()->addChild(BaseScene::getInstance());
        // What the loading screen preloads for the menus.
        for (const char* name : {kShown[SCENE_TYPE_HOME], kShown[SCENE_TYPE_CHOOSE], kDialog}) {
            ASSERT_TRUE(WSupport::checkTextureCache(name, true));
        }
    }
    void TearDown() override {
        BaseScene::destroyInstance();
        for (int type = 0; type < kSceneTypeCount; ++type) {
            BaseScene::registerScreen(static_cast<SceneType>(type), {});
        }
        engine::TextureCache::getInstance()->dropPrefetched();
        WidgetTest::TearDown();
    }
    BaseScene& root() { return *BaseScene::getInstance(); }
    void change(SceneType type) {
        root().changeScene(type);
        advance(1.5f);
        ASSERT_EQ(root().getCurrentType(), type);
    }
    static bool loaded(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }
    static bool decodingAhead(const std::string& name) {
        return engine::TextureCache::getInstance()->isPrefetching(name);
    }
    std::set<std::string> remembered() {
        const auto& names = root().getMenuPictures().remembered();
        return {names.begin(), names.end()};
    }
};

TEST_F(MenuPicturesTest, LeavingAGameDecodesTheMenusPicturesBehindTheCover) {
    change(SCENE_TYPE_HOME);
    change(SCENE_TYPE_CHOOSE);
    root().changeScene(SCENE_TYPE_GAME);
    while (root().getCurrentType() != SCENE_TYPE_GAME) {
        frames(1);
    }
    EXPECT_TRUE(loaded(kShown[SCENE_TYPE_HOME])) << "the swap's frame builds the game only";
    frames(1);
    for (const char* name : {kShown[SCENE_TYPE_HOME], kShown[SCENE_TYPE_CHOOSE], kDialog}) {
        EXPECT_FALSE(loaded(name)) << name << " was let go for the game";
    }
    const std::set<std::string> menus = {kShown[SCENE_TYPE_HOME], kShown[SCENE_TYPE_CHOOSE],
                                         kDialog};
    EXPECT_EQ(remembered(), menus) << "the loading screen's picture is not the menus'";

    root().changeScene(SCENE_TYPE_CHOOSE);
    for (const char* name : {kShown[SCENE_TYPE_HOME], kShown[SCENE_TYPE_CHOOSE], kDialog}) {
        EXPECT_TRUE(decodingAhead(name)) << name;
    }
    EXPECT_FALSE(decodingAhead(kShown[SCENE_TYPE_SPLASH]));
    EXPECT_FALSE(decodingAhead(kShown[SCENE_TYPE_GAME])) << "the game's own stays loaded";
    advance(1.5f);
    EXPECT_TRUE(loaded(kShown[SCENE_TYPE_CHOOSE]));
    EXPECT_FALSE(decodingAhead(kShown[SCENE_TYPE_CHOOSE])) << "the mode choice took its own";
    EXPECT_TRUE(decodingAhead(kDialog)) << "waiting for the dialog to open";

    // Into a game again, and on to the next game: what no screen took is let go with the rest,
    // and still the menus' when the games are left.
    change(SCENE_TYPE_GAME);
    EXPECT_FALSE(decodingAhead(kDialog));
    EXPECT_FALSE(loaded(kShown[SCENE_TYPE_CHOOSE]));
    change(SCENE_TYPE_GAME);
    EXPECT_EQ(remembered(), menus);
    root().changeScene(SCENE_TYPE_HOME);
    EXPECT_TRUE(decodingAhead(kShown[SCENE_TYPE_HOME]));
    advance(1.5f);
    ASSERT_TRUE(WSupport::checkTextureCache(kDialog, true));
    EXPECT_FALSE(decodingAhead(kDialog)) << "the dialog took its picture";

    // The screen to come is decoded first.
    change(SCENE_TYPE_CHOOSE);
    change(SCENE_TYPE_GAME);
    root().changeScene(SCENE_TYPE_HOME);
    const std::vector<std::string> asked = engine::TextureCache::getInstance()->dropPrefetched();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), kShown[SCENE_TYPE_HOME]);
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), menus);
}

TEST_F(MenuPicturesTest, AChangeOnBeforeAllCameBackPutsTheComingScreensFirst) {
    change(SCENE_TYPE_HOME);
    change(SCENE_TYPE_CHOOSE);
    change(SCENE_TYPE_GAME);
    frames(1);
    root().changeScene(SCENE_TYPE_CHOOSE);
    ASSERT_TRUE(engine::TextureCache::getInstance()->isDecoding());
    // On to home while the mode choice's pictures are still coming back: home's are next.
    root().changeScene(SCENE_TYPE_HOME);
    const std::vector<std::string> asked = engine::TextureCache::getInstance()->dropPrefetched();
    const std::vector<std::string> homeFirst = {kShown[SCENE_TYPE_HOME], kShown[SCENE_TYPE_CHOOSE],
                                                kDialog};
    EXPECT_EQ(asked, homeFirst) << "each asked for once";
}

}  // namespace
