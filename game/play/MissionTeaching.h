// MissionTeaching: the element a mission introduces (a special it first asks for, a tile or a
// scient it first holds), read from its map's "teach" setting. The quest intro shows the
// element's picture with one line on how it plays, help opened from that mission turns to the
// element's page, and the first missions guide the player's first move.
//
//     const MissionTeaching::Lesson* lesson = MissionTeaching::lessonOf(map);
//     if (lesson) { int page = lesson->helpPicture; }
#pragma once

#include "game/level/MapConfig.h"

class MissionTeaching {
  public:
    // The numbers a map's "teach" setting carries; the content build writes them.
    enum class Element {
        Column = 1,
        Row = 2,
        Cross = 3,
        Colour = 4,
        Cover = 5,
        Ice = 6,
        Lock = 7,
        Stone = 8,
        Scient = 9,
    };
    struct Lesson {
        Element element;
        int helpPicture;  // the number of the help page that explains it
        const char* line;
    };
    // Missions up to this one show a hand over a good first swap.
    static constexpr int kGuidedMissions = 3;

    // nullptr when the map introduces nothing or names an element the game does not know.
    static const Lesson* lessonOf(const MapConfig& map);
    // The help page a mission's help opens at: its element's, else the first.
    static int helpPictureOf(const MapConfig& map);
};
