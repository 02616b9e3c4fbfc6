// GameSceneTest: a game screen on the real root scene, board, content and saved store. Each
// test may write its own maps into a fresh asset folder searched before the built content; a
// map's "MAP-ITEM" rows lay out the board's pieces, so a case starts from the board it needs.
// The host calls the game makes are recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/bridge/HostCall.h"
#include "game/play/GameScene.h"
#include "tests/support/EngineTest.h"

class TempDir;

namespace tessaro::testing {

class GameSceneTest : public EngineTest {
  protected:
    GameSceneTest();
    ~GameSceneTest() override;
    void SetUp() override;
    void TearDown() override;

    void putAsset(const std::string& name, const std::string& content);
    // A map of the given size with `rows` as its pieces, top row first; `extra` holds more
    // setting lines and then whole sections.
    static std::string mapText(int width, int height, const std::vector<std::string>& rows,
                               const std::string& extra = "");
    // Lays out the next game's board from this map (a mission still reads its own map's
    // settings and quests from "map/map%d.txt" of its level).
    void layout(const std::string& map) { _layout = map; }

    // Shows a new game of `mode` (and mission `level`) as the root scene does.
    GameScene* open(int mode, int level = 1);
    GameScene* game() const;
    JewelGame* board() const;
    // Modes 2-4: past the start sequence, buttons live. Mode 1: the quest dialog closed too.
    void startPlaying();
    // Until the board takes touches again (at most `limit` seconds).
    void settle(float limit = 20);
    engine::Vec2 cellPoint(int x, int y) const;
    void dragCells(int x1, int y1, int x2, int y2);
    // The device point of a node's centre.
    engine::Vec2 pointOf(const engine::Node* node) const;
    void press(const engine::Node* button) { tap(pointOf(button)); }
    // Taps the button with this picture in a hosted dialog; false when there is none.
    bool pressInDialog(int dialog, const std::string& picture);
    // The pictures of the background's direct children with this picture.
    int countOnBackground(const std::string& picture) const;
    std::vector<std::string> hostCalls(const std::string& method) const;
    // Pieces of the board showing the hint.
    int hintedPieces() const;
    int sceneType() const;

  private:
    std::unique_ptr<TempDir> _assets;
    std::unique_ptr<TempDir> _data;
    std::string _layout;
    std::shared_ptr<std::vector<HostCall>> _calls = std::make_shared<std::vector<HostCall>>();
};

}  // namespace tessaro::testing
