// SavedKeys: every entry the game keeps in the saved store, by its readable name and type.
// This table is the save format: a name or a type changed here makes saved progress unreadable.
// A name is stored under GameFunction::_getKey(name), except the top list's plain names.
//
//     store->getIntegerForKey(SavedKeys::key(SavedKeys::kStar, 4), 0);   // stars of level 4
#pragma once

#include <span>
#include <string>

namespace SavedKeys {

inline constexpr const char* kLevelNow = "XL_LEVEL_NOW";
inline constexpr const char* kStar = "XL_STAR_%d";
inline constexpr const char* kHighScore = "XL_HIGHSCORE_%d";
inline constexpr const char* kSpecialCount = "XL_SPECIAL_COUNT";
inline constexpr const char* kAchievement = "XL_DATA_ACHIEVEMENT_%d";
inline constexpr const char* kDefaultReset = "XL_DEFAULT_RESET";
inline constexpr const char* kBackgroundVolume = "KEY_BACKGROUND_VL";
inline constexpr const char* kSoundVolume = "KEY_SOUND_VL";
inline constexpr const char* kVibration = "KEY_VIBRARTION_VL";
inline constexpr const char* kReducedMotion = "KEY_REDUCED_MOTION";
inline constexpr const char* kCascadeSpeed = "KEY_CASCADE_SPEED";
inline constexpr const char* kGentleClock = "KEY_GENTLE_CLOCK";
inline constexpr const char* kIdleHint = "KEY_HINT_IDLE";
inline constexpr const char* kQuestHint = "KEY_HINT_QUEST";
inline constexpr const char* kGentleHighScore = "XL_HIGHSCORE_GENTLE";
inline constexpr const char* kImageDownloadCounter = "IMAGE_DOWNLOAD_COUNTER";
inline constexpr const char* kTopName = "TOP_NAME_%d";
inline constexpr const char* kTopScore = "TOP_SCORE_%d";

// The places of the local top list the game keeps.
inline constexpr int kTopPlaces = 5;

enum class Type { Integer, Float, Flag, Text };
// What a "%d" in the name runs over.
enum class Range { None, MissionLevels, Modes, Achievements, TopPlaces };

struct Entry {
    const char* name;
    Type type;
    Range range;
    bool hashed;
};

// Every row, in the order a reader of the save would look for them.
std::span<const Entry> entries();

// The readable name with its "%d" filled in (no leading zeros).
std::string name(const char* pattern, int number);
// The name under which the entry is stored: the digest of the readable name.
std::string key(const char* name);
std::string key(const char* pattern, int number);

}  // namespace SavedKeys
