/*
 * Puts a real game board on the running scene and lets a test act on it through touches. A map's
 * text is written to a temporary asset folder and read back by name to build the board, which is
 * then scaled, staged and logged. The touch, settling and reading helpers go through the board
 * pointer, so build() must have succeeded first.
 */
#include "tests/support/BoardTest.h"

#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/board/JewelLayout.h"
#include "tests/support/LayoutMap.h"
#include "tests/support/TempDir.h"

namespace tessaro::testing {

// Defined here because the header only forward-declares TempDir, and unique_ptr needs the whole
// type to delete it.
BoardTest::BoardTest() = default;
BoardTest::~BoardTest() = default;

void BoardTest::SetUp() {
    EngineTest::SetUp();
    _assets = std::make_unique<TempDir>();
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({_assets->path()});
    files->purgeCachedEntries();
}

void BoardTest::TearDown() {
    board = nullptr;
    log.clear();
    EngineTest::TearDown();
    engine::FileUtils::getInstance()->purgeCachedEntries();
    _assets.reset();
    if (_shippedPictures) {
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
}

void BoardTest::useShippedPictures() {
    const char* root = std::getenv("TESSARO_ASSETS");
    // A fatal assertion leaves only this method: the flag stays false, and the calling test runs
    // on unless it checks for the failure.
    ASSERT_TRUE(root) << "TESSARO_ASSETS is not set";
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath(std::string(root) + "/Resources_origin");
    files->addSearchPath(std::string(root) + "/Resources_en");
    _shippedPictures = true;
}

void BoardTest::putAsset(const std::string& name, const std::string& content) {
    _assets->put(name, content);
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

std::string BoardTest::mapText(int width, int height, const std::vector<std::string>& rows,
                               const std::string& extra) {
    return layoutMap(width, height, rows, extra);
}

JewelGame* BoardTest::build(const std::string& map, int mode) {
    putAsset("map/test.txt", map);
    board = JewelLayout::buildBoard("map/test.txt", gameModeOf(mode));
    if (!board) {
        return nullptr;
    }
    // Device units are drawn at 480/800 of their size, centred on the screen.
    board->setScale(kDeviceToDesign);
    board->setPosition(kDesignWidth / 2, kDesignHeight / 2);
    scene()->addChild(board);
    log.attach(*board);
    return board;
}

engine::Vec2 BoardTest::cellPoint(int x, int y) const {
    // World points are in design units, so dividing by 0.6 gives device units: the screen centre
    // (240, 426.5) becomes about (400, 710.8).
    return board->convertToWorldSpace(board->_getPositionByXY(x, y)) / kDeviceToDesign;
}

void BoardTest::dragCells(int x1, int y1, int x2, int y2) {
    drag(cellPoint(x1, y1), cellPoint(x2, y2), 0.1f);
}

void BoardTest::settle(float limit) {
    // Reaching the limit fails nothing. A board that already takes touches skips the loop but
    // still gets the half second below.
    for (float waited = 0; waited < limit && !board->getCanTouch(); waited += 0.1f) {
        advance(0.1f);
    }
    advance(0.5f);
}

std::vector<std::string> BoardTest::rows() const {
    return JewelLayout::describe(*board);
}

std::string BoardTest::token(int x, int y) const {
    return JewelLayout::tokenAt(*board, x, y);
}

}  // namespace tessaro::testing
