// WHelper: the game's face of its host app. One call per platform service (network state,
// the platform's achievements and leaderboards, adverts, rewarded video, analytics, opening a
// link), each forwarded to one static method of the host class. It also takes the host's
// answers: postAnswer() may run on any thread and hands the answer to the main thread, where
// callbackRequest() dispatches it (video rewards and finished videos go to the handlers the
// video controller installs).
//
// The hooks are public members that the pieces above the bridge fill at start-up; an empty one
// is skipped.
//
//     auto* helper = WHelper::getInstance();
//     helper->sendAction("start_game", "mission_3");
//     if (helper->isNetworked()) { ... }
//     helper->videoRewardHandler = [](int kind, int amount) { ... };
#pragma once

#include <functional>
#include <string>

#include "game/bridge/BridgeTypes.h"

class WHelper {
  public:
    static WHelper* getInstance();

    // --- calls into the host (main thread) ---
    // True unless the host answers exactly "0" (a host without the method reads as connected).
    bool isNetworked();
    void startAchievement();
    // One platform identifier, or several joined with "|".
    void unlockAchievement(const std::string& identifier);
    void resetAchievement();
    void preloadAdmob();
    void enableAdmob(bool enable);
    void preloadVideo(const std::string& code);
    void playVideo(const std::string& code);
    // True unless the host answers exactly "0".
    bool canPlayVideo(const std::string& code);
    void actionType(ActionType type);
    void sendAction(const std::string& event, const std::string& label);
    // Kinds 1 to 4 do nothing; every other kind opens the platform's leaderboards.
    void showLeaderboard(int kind);
    // Submits a best result of classic (2), time (3) or special (4) above 0; nothing else.
    void insertTop(int gameType, int score);
    // Opens an http(s) or store ("market:") link in the host; any other link is refused with
    // one log line, and false.
    bool openLink(const std::string& link);

    // The platform leaderboard of a game type; "" for types without one.
    static std::string leaderboardIdentifier(int gameType);
    // What openLink accepts.
    static bool isOpenableLink(const std::string& link);

    // --- answers from the host ---
    // Any thread: copies the answer and runs callbackRequest on the main thread at the next
    // frame.
    static void postAnswer(int code, std::string a, std::string b, std::string c, std::string d,
                           std::string e);
    // Main thread: code 18 is a video's reward (amount a, kind b), code 21 a finished video
    // (kind a); every other code is ignored.
    void callbackRequest(int code, const std::string& a, const std::string& b, const std::string& c,
                         const std::string& d, const std::string& e);
    // Calls the promotion listener with the outcome of a new-game request; the listener is
    // cleared first, so it runs once (and may install a successor while it runs).
    void notifyNewGame(bool loaded);

    // --- hooks ---
    // Re-sends the claimed achievements to the platform; nothing in the bridge runs it.
    std::function<void()> syncAchievementHook;
    // Told the outcome of each new-game request; screens install it when they are built.
    std::function<void(bool loaded)> newGameListener;
    // Sends the promotion request (start-up fills it with the request controller's).
    std::function<void()> requestNewGameHook;
    // A rewarded video of a kind (0 to 2) paid an amount.
    std::function<void(int kind, int amount)> videoRewardHandler;
    // A video of a kind finished (the kind as the host sent it, checked by the handler).
    std::function<void(int kind, int status)> videoStatusHandler;

  private:
    WHelper() = default;
};

// Reads an answer's number as the host means it: optional blanks and sign, then the leading
// decimal digits; no digits give 0, and numbers past an int's range stop at its limits.
int leadingInt(const std::string& text);
