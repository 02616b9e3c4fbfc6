// DatabaseController: the one place the game reads and writes saved progress: the highest
// unlocked mission level, the stars of each mission level, the best result of the classic,
// time and special modes, and the special-item stock. Every write goes to the store at once;
// only the current level is cached. It also keeps the state of the new-game promotion request.
//
//     auto* db = DatabaseController::getInstance();
//     if (won && level == db->getLevelNow()) db->setLevelNow(level + 1);
//     db->setStarTarget(level, stars);
//     bool best = db->setHighScore(2, score);
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "game/progress/StructNewGame.h"

class DatabaseController {
  public:
    using NewGameCallback = std::function<void(const StructNewGame&)>;

    // The special-item stock is kept as count × kSpecialScale. Saved stocks are only readable
    // with this same factor: never change it. The margin absorbs the float's rounding, so a
    // stored count × kSpecialScale reads back as count; it is far below the factor.
    static constexpr double kSpecialScale = 5.73;
    static constexpr double kSpecialMargin = 0.05;
    static constexpr int kSpecialCap = 999;

    static DatabaseController* getInstance();
    // Reads the saved level again, as a fresh start would (after the store was replaced).
    void reload();

    virtual int getLevelNow();
    // Clamped to 1 .. the level count, cached and written even when it did not change.
    void setLevelNow(const int& level);

    int getStarTarget(const int& level);
    // Stars only rise: 0, or no more than the saved stars, writes nothing.
    void setStarTarget(const int& level, const int& stars);
    int getStarCount();

    int getHighScore(const int& mode);
    // Submits the better of the saved and the new result to the mode's leaderboard (a score of
    // 0 submits nothing); true when the new score was saved as a new best.
    bool setHighScore(const int& mode, const int& score);
    // The best of time games played on the gentler clock: kept apart, sent to no leaderboard.
    int getGentleHighScore();
    bool setGentleHighScore(const int& score);

    // The stock, at most kSpecialCap.
    int getSpecialCount();
    // The stock a stored value stands for.
    static int specialCountOf(double stored);
    // A positive gain is announced through the special-added hook first.
    void addSpecial(const int& count);
    // Uses one item; false (and nothing written) when the stock is empty.
    bool subSpecialCount();

    // Announces items that arrived (the dialog host's special-item notification); start-up
    // fills it, an empty hook is skipped.
    void setSpecialAddedHook(std::function<void()> hook) { _specialAdded = std::move(hook); }

    // Replaces the stored callback; sends the promotion request (the bridge's request hook)
    // unless one is in flight or an earlier answer can be reused. Offline, the callback gets an
    // empty record at once.
    void preloadNewGame(const NewGameCallback& callback);
    void _startRequestNewGame();
    void _listenserNewGame(bool ok);
    // The promotion answer (empty after a failed transfer): a JSON array whose first object
    // gives the record's texts.
    void _endRequestNewGame(const std::string& body);

    const StructNewGame& getNewGame() const { return _newGame; }
    bool isRequesting() const { return _requesting; }
    bool isLoaded() const { return _loaded; }

    DatabaseController(const DatabaseController&) = delete;
    DatabaseController& operator=(const DatabaseController&) = delete;

  protected:
    DatabaseController();
    virtual ~DatabaseController() = default;

  private:
    void _writeSpecial(long long count);

    std::function<void()> _specialAdded;
    NewGameCallback _newGameCallback;
    int _levelNow = 1;
    StructNewGame _newGame;
    bool _requesting = false;
    bool _loaded = false;
};
