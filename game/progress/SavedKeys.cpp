/*
 * Describes the saved entries in one table and turns readable names into the names the store uses.
 * For a numbered entry, name() fills in the number and key() hashes the result. The table plays no
 * part in that: key() hashes whatever it is given and does not look at an entry's hashed flag.
 */
#include "game/progress/SavedKeys.h"

#include "game/progress/GameFunction.h"

namespace SavedKeys {
namespace {

// Rows ending in false are stored under the plain result of name(), so key() would give a name
// they are not kept under.
constexpr Entry kEntries[] = {
    {kLevelNow, Type::Integer, Range::None, true},
    {kStar, Type::Integer, Range::MissionLevels, true},
    {kHighScore, Type::Integer, Range::Modes, true},
    {kSpecialCount, Type::Float, Range::None, true},
    {kAchievement, Type::Text, Range::Achievements, true},
    {kDefaultReset, Type::Flag, Range::None, true},
    {kBackgroundVolume, Type::Float, Range::None, true},
    {kSoundVolume, Type::Float, Range::None, true},
    {kVibration, Type::Flag, Range::None, true},
    {kReducedMotion, Type::Flag, Range::None, true},
    {kCascadeSpeed, Type::Integer, Range::None, true},
    {kGentleClock, Type::Flag, Range::None, true},
    {kIdleHint, Type::Integer, Range::None, true},
    {kQuestHint, Type::Flag, Range::None, true},
    {kGentleHighScore, Type::Integer, Range::None, true},
    {kImageDownloadCounter, Type::Integer, Range::None, true},
    {kTopName, Type::Text, Range::TopPlaces, false},
    {kTopScore, Type::Integer, Range::TopPlaces, false},
};

}  // namespace

std::span<const Entry> entries() {
    return kEntries;
}

// Fills in the first "%d" only; a pattern without one comes back unchanged and the number is
// ignored. kStar with 4 gives "XL_STAR_4".
std::string name(const char* pattern, int number) {
    std::string text = pattern;
    const auto at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    return text;
}

std::string key(const char* readable) {
    return GameFunction::_getKey(readable);
}

std::string key(const char* pattern, int number) {
    return GameFunction::_getKey(name(pattern, number));
}

}  // namespace SavedKeys
