/*
 * Keeps the top list in memory and copies it to and from the user store. The constructor loads it;
 * insertScore changes only the memory copy, which lasts beyond the run once saveUserData is
 * called. Lookups sort before they read, so positions follow the scores.
 */
#include "game/libs/WTop.h"

#include <algorithm>

#include "engine/platform/UserDefault.h"

namespace {

std::string nameKey(int n) {
    return "TOP_NAME_" + std::to_string(n);
}

std::string scoreKey(int n) {
    return "TOP_SCORE_" + std::to_string(n);
}

}  // namespace

WTop* WTop::getInstance() {
    static WTop instance;
    return &instance;
}

WTop::WTop() {
    reloadUserData();
}

void WTop::reloadUserData() {
    auto* store = engine::UserDefault::getInstance();
    _users.clear();
    for (int n = 1; n <= _topNumber; ++n) {
        // Missing slots come in as empty names with score 0, so the list has N entries after a
        // reload even when nothing was saved.
        _users.push_back(
            {store->getStringForKey(nameKey(n), ""), store->getIntegerForKey(scoreKey(n), 0)});
    }
    _sort();
}

void WTop::insertScore(const std::string& name, int score) {
    _users.push_back({name, score});
    _sort();
}

int WTop::getPositionByName(const std::string& name) {
    return _indexOf(name) + 1;
}

int WTop::getScoreByName(const std::string& name) {
    const int index = _indexOf(name);
    // 0 stands for an absent name as well as for a real score of 0.
    return index < 0 ? 0 : _users[static_cast<std::size_t>(index)].score;
}

std::string WTop::getNameByPosition(int position) {
    _sort();
    if (position < 1 || static_cast<std::size_t>(position) > _users.size()) {
        return {};
    }
    return _users[static_cast<std::size_t>(position - 1)].name;
}

void WTop::saveUserData() {
    _sort();
    auto* store = engine::UserDefault::getInstance();
    for (int n = 1; n <= _topNumber; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        const libs::TopUser user = index < _users.size() ? _users[index] : libs::TopUser{};
        store->setStringForKey(nameKey(n), user.name);
        store->setIntegerForKey(scoreKey(n), user.score);
    }
}

void WTop::setTopNumber(int number) {
    number = std::max(number, 0);
    if (number != _topNumber) {
        _topNumber = number;
        // Reading the store again drops entries inserted since the last save, so save before
        // changing N.
        reloadUserData();
    }
}

void WTop::_sort() {
    // Stable, so equal scores keep the order they were entered in.
    std::stable_sort(
        _users.begin(), _users.end(),
        [](const libs::TopUser& a, const libs::TopUser& b) { return a.score > b.score; });
}

int WTop::_indexOf(const std::string& name) {
    _sort();
    if (name.empty()) {
        return -1;
    }
    // A name entered more than once gives its lowest entry: with Ada 1200, Bob 900, Ada 500, "Ada"
    // is at index 2, so its position is 3 and its score 500.
    for (std::size_t i = _users.size(); i-- > 0;) {
        if (_users[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
