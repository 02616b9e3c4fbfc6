// JewelMoveDriver: plays moves on a board that stands on the running scene the way a finger
// does, through the engine's touch dispatch, and runs frames until the board takes touches
// again. The makers' simulator and the board's fuzzing both drive the board with it, so a move
// replayed in one plays exactly as it did in the other.
//
//     JewelCallbackLog log;
//     log.attach(*board);
//     JewelMoveDriver driver(*board, log);
//     if (driver.settle(60)) { driver.drag(2, 3, 2, 4); }
#pragma once

class JewelGame;
class JewelCallbackLog;

class JewelMoveDriver {
  public:
    JewelMoveDriver(JewelGame& board, JewelCallbackLog& log) : _board(board), _log(log) {}

    // A touch on the first cell and a move to the second, released there, all between two
    // frames; then one frame runs.
    void drag(int x1, int y1, int x2, int y2);
    // Runs frames until the board takes touches again or the game has ended; false when
    // `limit` seconds of game time passed first.
    bool settle(float limit);
    // Whether the board has reported an end of the game.
    bool ended() const;
    // With nobody watching (no renderer), the frames in which only looks change are counted,
    // not played: the same game, every call on the same frame, in a fraction of the time.
    void setSkipsLooks(bool skips) { _skipsLooks = skips; }
    // Sends the command a mission sends when its last move is used (the specials left fire,
    // then the board gives its verdict) and runs frames until the board reports the end; false
    // when `limit` seconds passed first.
    bool endGame(float limit);

  private:
    // Runs the frames due after `waited` of `limit` seconds: one, or with looks skipped all
    // up to the next that may change a rule. Returns the time waited then.
    float _runFrames(float waited, float limit);

    JewelGame& _board;
    JewelCallbackLog& _log;
    bool _skipsLooks = false;
};
