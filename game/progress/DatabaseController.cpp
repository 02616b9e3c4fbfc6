#include "game/progress/DatabaseController.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/UserDefault.h"
#include "game/board/GameDefine.h"
#include "game/bridge/WHelper.h"
#include "game/progress/SavedKeys.h"

namespace {

engine::UserDefault& store() {
    return *engine::UserDefault::getInstance();
}

int levelCount() {
    return GameDefine::getInstance()->getLevelMax();
}

// Far deeper than any answer the server sends. The parser and the parsed tree both recurse once
// a level, so a deeper answer is refused before it is parsed rather than running out of stack.
constexpr int kDeepestAnswer = 64;

bool nestsDeeperThan(const std::string& body, int limit) {
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inText) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The first object of the answer's array, or nothing: elements before it are skipped.
const rapidjson::Value* firstObject(const rapidjson::Document& answer) {
    if (!answer.IsArray()) {
        return nullptr;
    }
    for (const auto& element : answer.GetArray()) {
        if (element.IsObject()) {
            return &element;
        }
    }
    return nullptr;
}

// A member that is there and holds a string; any other value leaves the text empty.
std::string textMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return {};
    }
    return {member->value.GetString(), member->value.GetStringLength()};
}

}  // namespace

DatabaseController* DatabaseController::getInstance() {
    static DatabaseController instance;
    return &instance;
}

DatabaseController::DatabaseController() {
    reload();
}

void DatabaseController::reload() {
    _levelNow = store().getIntegerForKey(SavedKeys::key(SavedKeys::kLevelNow), 1);
}

int DatabaseController::getLevelNow() {
    return _levelNow;
}

void DatabaseController::setLevelNow(const int& level) {
    _levelNow = level;
    if (levelCount() < _levelNow) {
        _levelNow = levelCount();
    } else if (_levelNow < 1) {
        _levelNow = 1;
    }
    store().setIntegerForKey(SavedKeys::key(SavedKeys::kLevelNow), _levelNow);
}

int DatabaseController::getStarTarget(const int& level) {
    return store().getIntegerForKey(SavedKeys::key(SavedKeys::kStar, level), 0);
}

void DatabaseController::setStarTarget(const int& level, const int& stars) {
    if (stars != 0 && stars > getStarTarget(level)) {
        store().setIntegerForKey(SavedKeys::key(SavedKeys::kStar, level), stars);
    }
}

int DatabaseController::getStarCount() {
    int total = 0;
    for (int level = 1; level <= levelCount(); ++level) {
        total += getStarTarget(level);
    }
    return total;
}

int DatabaseController::getHighScore(const int& mode) {
    return store().getIntegerForKey(SavedKeys::key(SavedKeys::kHighScore, mode), 0);
}

bool DatabaseController::setHighScore(const int& mode, const int& score) {
    if (score == 0) {
        return false;
    }
    const int old = getHighScore(mode);
    // The leaderboard hears the best result on every game, new best or not.
    WHelper::getInstance()->insertTop(mode, std::max(old, score));
    if (old < score) {
        store().setIntegerForKey(SavedKeys::key(SavedKeys::kHighScore, mode), score);
        return true;
    }
    return false;
}

int DatabaseController::getGentleHighScore() {
    return store().getIntegerForKey(SavedKeys::key(SavedKeys::kGentleHighScore), 0);
}

bool DatabaseController::setGentleHighScore(const int& score) {
    if (score <= getGentleHighScore()) {
        return false;
    }
    store().setIntegerForKey(SavedKeys::key(SavedKeys::kGentleHighScore), score);
    return true;
}

int DatabaseController::getSpecialCount() {
    return specialCountOf(store().getFloatForKey(SavedKeys::key(SavedKeys::kSpecialCount), 0.0f));
}

int DatabaseController::specialCountOf(double stored) {
    // A stored value that is negative or not a number at all holds no items.
    if (!(stored > 0)) {
        return 0;
    }
    const double count = std::trunc((stored + kSpecialMargin) / kSpecialScale);
    return count >= kSpecialCap ? kSpecialCap : static_cast<int>(count);
}

void DatabaseController::addSpecial(const int& count) {
    if (count > 0 && _specialAdded) {
        _specialAdded();
    }
    _writeSpecial(static_cast<long long>(getSpecialCount()) + count);
}

bool DatabaseController::subSpecialCount() {
    const int count = getSpecialCount();
    if (count < 1) {
        return false;
    }
    _writeSpecial(count - 1);
    return true;
}

void DatabaseController::_writeSpecial(long long count) {
    // The write is not capped (every read is); a negative gain never stores less than none.
    const double items = static_cast<double>(std::max(count, 0LL));
    store().setFloatForKey(SavedKeys::key(SavedKeys::kSpecialCount),
                           static_cast<float>(items * kSpecialScale));
}

void DatabaseController::preloadNewGame(const NewGameCallback& callback) {
    _newGameCallback = callback;
    if (!WHelper::getInstance()->isNetworked()) {
        _requesting = false;
        if (_newGameCallback) {
            _newGameCallback(StructNewGame{});
        }
        return;
    }
    if (!_requesting) {
        _requesting = true;
        _startRequestNewGame();
    }
}

void DatabaseController::_startRequestNewGame() {
    if (_loaded) {
        _listenserNewGame(true);
        return;
    }
    auto& send = WHelper::getInstance()->requestNewGameHook;
    if (send) {
        send();
    } else {
        // Nobody can send it (no promotion server here): the request ends at once, empty.
        _endRequestNewGame("");
    }
}

void DatabaseController::_endRequestNewGame(const std::string& body) {
    if (nestsDeeperThan(body, kDeepestAnswer)) {
        _listenserNewGame(false);
        return;
    }
    rapidjson::Document answer;
    answer.Parse(body.data(), body.size());
    bool ok = !answer.HasParseError();
    if (ok) {
        if (const rapidjson::Value* object = firstObject(answer)) {
            _newGame = StructNewGame{
                textMember(*object, "newgame_name"), textMember(*object, "newgame_content"),
                textMember(*object, "newgame_link"), textMember(*object, "newgame_image")};
        } else if (!answer.IsArray()) {
            // Not the array the server sends: nothing in it can fill the record, which
            // stays as it was and counts only if an earlier answer filled it.
            ok = _loaded;
        }
    }
    _listenserNewGame(ok);
}

void DatabaseController::_listenserNewGame(bool ok) {
    _requesting = false;
    _loaded = ok;
    WHelper::getInstance()->notifyNewGame(ok);
    if (_newGameCallback) {
        _newGameCallback(_newGame);
    }
}
