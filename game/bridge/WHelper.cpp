/*
 * Forwards the game's requests to named static methods of the host class and brings the host's
 * answers back. Requests go out directly on the calling thread through WHelperAndroid; answers
 * enter at postAnswer, cross to the main thread through the scheduler, and reach the installed
 * handlers from callbackRequest. Numbers inside answers are read by leadingInt, so unexpected text
 * gives a number and not an exception.
 */
#include "game/bridge/WHelper.h"

#include <cctype>
#include <climits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "game/bridge/WHelperAndroid.h"

namespace {

constexpr int kAnswerVideoReward = 18;
constexpr int kAnswerVideoFinished = 21;

WHelperAndroid* host() {
    return WHelperAndroid::getInstance();
}

const std::string& hostClass() {
    return WHelperAndroid::hostClass();
}

// Schemes are case-insensitive ("HTTPS://" is a web link too).
bool startsWith(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be written in lower case. The cast matters
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

WHelper* WHelper::getInstance() {
    static WHelper instance;
    return &instance;
}

bool WHelper::isNetworked() {
    return host()->getStringToJava(hostClass(), "isNetworked") != "0";
}

void WHelper::startAchievement() {
    host()->callFunctionToJava(hostClass(), "showAchievement");
}

void WHelper::unlockAchievement(const std::string& identifier) {
    host()->callFunctionToJava(hostClass(), "unlockAchievement", identifier);
}

void WHelper::resetAchievement() {
    host()->callFunctionToJava(hostClass(), "resetAchievement");
}

void WHelper::preloadAdmob() {
    host()->callFunctionToJava(hostClass(), "preloadAdmob");
}

void WHelper::enableAdmob(bool enable) {
    // The flag travels as text. Without the explicit std::string, the const char* would convert to
    // bool and pick the flag overload, which has another signature.
    host()->callFunctionToJava(hostClass(), "setEnableAdmob", std::string(enable ? "1" : "0"));
}

void WHelper::preloadVideo(const std::string& code) {
    host()->callFunctionToJava(hostClass(), "preloadVideo", code);
}

void WHelper::playVideo(const std::string& code) {
    host()->callFunctionToJava(hostClass(), "playVideo", code);
}

bool WHelper::canPlayVideo(const std::string& code) {
    // The logging channel's empty answer is not "0", so this is true while no host is installed.
    return host()->getStringToJava(hostClass(), "canPlayVideo", code) != "0";
}

void WHelper::actionType(ActionType type) {
    // Two ints select the (II)V shape; the second is fixed at 0.
    host()->callFunctionToJava(hostClass(), "actionType", static_cast<int>(type), 0);
}

void WHelper::sendAction(const std::string& event, const std::string& label) {
    host()->callFunctionToJava(hostClass(), "sendAction", event, label);
}

void WHelper::showLeaderboard(int kind) {
    if (kind >= 1 && kind <= 4) {
        return;
    }
    host()->callFunctionToJava(hostClass(), "showLeaderboard");
}

void WHelper::insertTop(int gameType, int score) {
    const std::string board = leaderboardIdentifier(gameType);
    // A mission (type 1) has no leaderboard, so its score stops here; type 3 with 500 sends the
    // time board's identifier and "500".
    if (score <= 0 || board.empty()) {
        return;
    }
    host()->callFunctionToJava(hostClass(), "insertTop", board, std::to_string(score));
}

bool WHelper::openLink(const std::string& link) {
    if (!isOpenableLink(link)) {
        engine::log("WHelper: refused to open a link that is not http(s) or a store link");
        return false;
    }
    host()->callFunctionToJava(hostClass(), "openLink", link);
    return true;
}

std::string WHelper::leaderboardIdentifier(int gameType) {
    switch (gameType) {
        case 2:
            return "kelm.tessaro.leaderboard.classic";
        case 3:
            return "kelm.tessaro.leaderboard.time";
        case 4:
            return "kelm.tessaro.leaderboard.special";
        default:
            return "";
    }
}

bool WHelper::isOpenableLink(const std::string& link) {
    // A link from the network must not reach the host's file or script handlers; the control
    // characters check keeps a link from smuggling a second line into the host's intent.
    for (char c : link) {
        // The cast lets bytes from 0x80 up, as in UTF-8 text, pass this test; as signed chars they
        // would be negative and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return (startsWith(link, "http://") && link.size() > 7) ||
           (startsWith(link, "https://") && link.size() > 8) ||
           (startsWith(link, "market:") && link.size() > 7);
}

void WHelper::postAnswer(int code, std::string a, std::string b, std::string c, std::string d,
                         std::string e) {
    // The strings are moved into the lambda, so the queued work owns its text after the host's
    // thread has returned.
    engine::Director::getInstance()->getScheduler()->performInMainThread(
        [code, a = std::move(a), b = std::move(b), c = std::move(c), d = std::move(d),
         e = std::move(e)] { WHelper::getInstance()->callbackRequest(code, a, b, c, d, e); });
}

void WHelper::callbackRequest(int code, const std::string& a, const std::string& b,
                              const std::string& /*c*/, const std::string& /*d*/,
                              const std::string& /*e*/) {
    // The host sends the amount first, but the handler takes the kind first: a = "50" and b = "2"
    // become videoRewardHandler(2, 50).
    if (code == kAnswerVideoReward) {
        const int amount = leadingInt(a);
        const int kind = leadingInt(b);
        if (isVideoType(kind) && videoRewardHandler) {
            videoRewardHandler(kind, amount);
        }
    } else if (code == kAnswerVideoFinished) {
        if (videoStatusHandler) {
            videoStatusHandler(leadingInt(a), 1);
        }
    }
}

void WHelper::notifyNewGame(bool loaded) {
    // Clearing after the call instead would wipe out a listener that the running one had just
    // installed.
    auto listener = std::exchange(newGameListener, nullptr);
    if (listener) {
        listener(loaded);
    }
}

// Reads blanks, one sign and then digits, and stops at the first other character: " -12ab" gives
// -12, and "- 5" gives 0.
int leadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 on every digit keeps the next multiplication within long long,
        // however long the text. The extra 1 leaves room for INT_MIN: with 32-bit ints
        // "-2147483648" comes out exact, while "2147483648" stops at 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}
