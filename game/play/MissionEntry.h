// MissionEntry: the one way into a mission. Its map is checked before anything is built; a
// map that cannot be played opens no game: one log line names the map and what is wrong, the
// player reads a short notice over the level select, and nothing saved changes.
//
//     button->setOnTouchFunc([level] { MissionEntry::open(level); });
#pragma once

class MissionEntry {
  public:
    static constexpr const char* kNotice = "This level could not be loaded";

    // Selects mission `level` and changes to the game when its map can be played; otherwise
    // stays on (or returns to) the level select with the notice, and gives false.
    static bool open(int level);
};
