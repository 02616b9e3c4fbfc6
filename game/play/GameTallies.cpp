/*
 * Accumulates named totals as scaled floats: add starts a missing entry at zero, while get never
 * creates one.
 */
#include "game/play/GameTallies.h"

void GameTallies::add(const std::string& name, int amount) {
    _stored[name] += static_cast<float>(amount) * kScale;
}

int GameTallies::get(const std::string& name) const {
    const auto found = _stored.find(name);
    if (found == _stored.end()) {
        return 0;
    }
    return static_cast<int>(found->second / kScale);
}
