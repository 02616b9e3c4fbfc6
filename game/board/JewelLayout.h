// JewelLayout: a board laid out by hand. A map file's "MAP-ITEM" section (which the game's
// reader skips) lists the pieces, top row first, one token per cell separated by blanks or "|":
// "0" no piece, "1"-"7" a colour, a colour followed by "r", "c" or "x" a row, column or cross
// special, "8" a colour special, "b", "k" or "f" followed by a colour a boomber, clock or
// butterfly, "s" a scient. Designers and tests use it to replay a board exactly; the same
// tokens describe a board when it is printed.
//
//     JewelGame* board = JewelLayout::buildBoard("levels/tricky.txt", GameMode::Mission);
//     std::vector<std::string> rows = JewelLayout::describe(*board);   // "1 6 3 4 6", ...
#pragma once

#include <string>
#include <vector>

#include "game/board/GameMode.h"

class JewelGame;

class JewelLayout {
  public:
    // The rows of tokens of the "MAP-ITEM" section, top row first.
    static std::vector<std::vector<std::string>> readItems(const std::string& text);
    static bool isToken(const std::string& token);
    // Puts the pieces of `rows` on the board; cells the rows leave out keep what they have.
    // Unknown tokens are logged and leave their cell alone; false when there was one.
    static bool apply(JewelGame& board, const std::vector<std::vector<std::string>>& rows);
    // Builds a board the way the game scene does for `mode` (JewelModeSetup, with the mode and
    // `level` in GameDefine) from the map at `path`, lays out its "MAP-ITEM" pieces and starts
    // it. The board is autoreleased; nullptr when the file cannot be read.
    static JewelGame* buildBoard(const std::string& path, GameMode mode, int level = 1);
    // The board's rows, top first, as tokens separated by single blanks.
    static std::vector<std::string> describe(const JewelGame& board);
    static std::string tokenAt(const JewelGame& board, int x, int y);
};
