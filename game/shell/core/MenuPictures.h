// MenuPictures: the large pictures the menus let go while a game plays, and their way back. A
// game frees the backgrounds and dialogs of the menus (megabytes each) so that the board has the
// memory; leaving the game for a menu asks for them again, and they are decoded a few rows at a
// time over the frames of the change's cover (the screen to come first), so that no frame
// decodes a whole background. The loading screen's own pictures never come back.
//
//     pictures.leaveScreen(SCENE_TYPE_CHOOSE);   // before a screen goes: what it shows
//     pictures.enterGame(true, own);             // the game's screen built, entered from a menu
//     pictures.bringBack(SCENE_TYPE_CHOOSE);     // a change from the game to a menu begins
//     pictures.bringBack(SCENE_TYPE_HOME);       // and on to home before all came back
//     while (pictures.decodeSome()) { ... }      // once a frame
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/shell/core/SceneType.h"

class MenuPictures {
  public:
    // Decoding time a frame may spend on the pictures coming back: a fade frame repaints the
    // whole window besides, and the two must stay within a quiet frame's time.
    static constexpr double kSecondsPerFrame = 0.0015;

    // Remembers the large pictures a screen about to go shows, to bring them back first.
    void leaveScreen(int type);
    // Frees the large pictures nothing uses now, with the ones asked ahead that no screen took
    // except the game's own (`gamePictures`), which are taken as they are decoded. From a menu,
    // the freed are the menus' own and are remembered; from another game they are the last
    // game's, and the menus' stay as remembered.
    void enterGame(bool fromMenu, const std::vector<std::string>& gamePictures);
    // Asks for the remembered pictures not loaded again since, those of `type` first, ahead
    // of any still waiting from an earlier change.
    void bringBack(int type);
    // Makes frames of `pictures` asked ahead as each is decoded (in the order asked), over the
    // frames to come, as the loading screen once made them: a picture first shown later finds
    // itself ready, and no frame decodes them all.
    void takeAsDecoded(const std::vector<std::string>& pictures);
    // Decodes for a frame's share of time and takes what is ready; true while some picture is
    // still to decode.
    bool decodeSome();
    const std::vector<std::string>& remembered() const { return _menus; }

  private:
    void takeDecoded();

    std::set<std::string> _loadingScreen;
    std::array<std::vector<std::string>, kSceneTypeCount> _shownBy;
    std::vector<std::string> _menus;
    // Pictures asked ahead that become frames once decoded.
    std::vector<std::string> _takeAhead;
};
