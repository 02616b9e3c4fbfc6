#include "game/board/JewelScoring.h"

#include <charconv>
#include <string>
#include <string_view>

#include "game/level/MapConfig.h"

namespace {
constexpr std::string_view kBonusKey = "score_add_percent_level_";

// The level a bonus key names, written as the game writes a level: no sign, no leading zero.
bool levelOfKey(const std::string& key, int& level) {
    if (key.rfind(kBonusKey, 0) != 0) {
        return false;
    }
    const std::string_view digits = std::string_view(key).substr(kBonusKey.size());
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, level);
    return error == std::errc() && stop == end && std::to_string(level) == digits;
}
}  // namespace

JewelScoring JewelScoring::read(const MapConfig& points, const MapConfig& levels) {
    JewelScoring scoring;
    scoring.origin = points.getSetting("score_origin");
    scoring.addEach = points.getSetting("score_add_more");
    scoring.addSpecial = points.getSetting("score_add_special");
    scoring.clearMap = points.getSetting("score_special_clear_map");
    for (const auto& [key, value] : levels._mapSetting) {
        int level = 0;
        if (levelOfKey(key, level)) {
            scoring.bonusPercentByLevel[level] = value;
        }
    }
    return scoring;
}

int JewelScoring::bonusPercent(int level) const {
    const auto found = bonusPercentByLevel.find(level);
    return found == bonusPercentByLevel.end() ? 0 : found->second;
}

int JewelScoring::worth(int points, int level) const {
    // Worked in single precision, as the points have always been shown and added.
    return static_cast<int>(static_cast<float>(points) *
                            (static_cast<float>(bonusPercent(level)) / 100.0f + 1.0f));
}
