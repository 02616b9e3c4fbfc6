// GameMode: the four ways to play, and the one table of what each reads. GameDefine carries the
// mode between screens as its number (1 to 4, which the saved store and the scripts' "state"
// line also use); the code compares modes by name.
//
//     if (GameDefine::getInstance()->getMode() == GameMode::Time) { ... }
//     MapConfig config = MapReader::getInstance()->readerMapFile(modeConfigFile(mode));
#pragma once

enum class GameMode : int {
    Mission = 1,  // the sixty maps, each with its quests and moves
    Classic = 2,  // the endless board
    Time = 3,     // levels against the clock
    Special = 4,  // the butterfly hunt
};

// The mode a GameDefine number stands for; a number outside 1 to 4 plays as the special mode,
// as the game screen has always read it.
constexpr GameMode gameModeOf(int number) {
    return number >= 1 && number <= 3 ? static_cast<GameMode>(number) : GameMode::Special;
}

constexpr int numberOf(GameMode mode) {
    return static_cast<int>(mode);
}

// What a mode reads: its configuration file (points and praise, colours, the per-level table)
// and the music of its game screen (none for a mission, whose music starts when its quest
// dialog closes).
struct GameModeFiles {
    GameMode mode;
    const char* config;
    const char* music;
};

inline constexpr GameModeFiles kGameModeFiles[] = {
    {GameMode::Mission, "config/config_quest.txt", nullptr},
    {GameMode::Classic, "config/config_classic.txt", "music/snd_music_classic.mp3"},
    {GameMode::Time, "config/config_chronos.txt", "music/snd_music_chronos.mp3"},
    {GameMode::Special, "config/config_special.txt", "music/snd_music_special.mp3"},
};

constexpr const GameModeFiles& modeFiles(GameMode mode) {
    return kGameModeFiles[numberOf(mode) - 1];
}

constexpr const char* modeConfigFile(GameMode mode) {
    return modeFiles(mode).config;
}

static_assert(modeFiles(GameMode::Time).mode == GameMode::Time &&
                  modeFiles(GameMode::Special).mode == GameMode::Special,
              "the table lists the modes in their order");
