// BoardTest: an engine fixture with a board on stage. Each test writes its own small map and
// configuration files into a fresh asset directory; boards are built from the same layout text
// ("MAP-ITEM" rows, top row first) as the makers' simulator, and every callback slot is logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/board/JewelCallbackLog.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "tests/support/EngineTest.h"

class TempDir;

namespace tessaro::testing {

class BoardTest : public EngineTest {
  protected:
    BoardTest();
    ~BoardTest() override;
    void SetUp() override;
    void TearDown() override;

    // For tests that draw: the built pictures (TESSARO_ASSETS) join the search paths, and the
    // picture caches are emptied again after the test.
    void useShippedPictures();
    // Writes an asset (a map or a configuration file) the board can read by name.
    void putAsset(const std::string& name, const std::string& content);
    // A map of the given size with `rows` as its pieces; `extra` is appended as is (more
    // settings lines first, then whole sections).
    static std::string mapText(int width, int height, const std::vector<std::string>& rows,
                               const std::string& extra = "");
    // Builds the map as the game scene would for `mode`, puts it on stage, logs its callbacks.
    JewelGame* build(const std::string& map, int mode = 2);

    // Where a cell's centre is, in device units.
    engine::Vec2 cellPoint(int x, int y) const;
    void tapCell(int x, int y) { tap(cellPoint(x, y)); }
    // A drag from one cell to another over a few frames, as a finger does.
    void dragCells(int x1, int y1, int x2, int y2);
    // Advances until the board takes touches again (at most `limit` seconds).
    void settle(float limit = 20);
    std::vector<std::string> rows() const;
    std::string token(int x, int y) const;

    JewelGame* board = nullptr;
    JewelCallbackLog log;

  private:
    std::unique_ptr<TempDir> _assets;
    bool _shippedPictures = false;
    // The tests draw no pictures; the board's complaints about missing ones stay here.
    engine::LogCapture _quiet;
};

}  // namespace tessaro::testing
