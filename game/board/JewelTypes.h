// The vocabulary the board shares with the game scene: the cell record, the kinds of pieces and
// specials, the piece properties the rules ask for, the feature switches, the commands, and
// the quest codes reported when something is destroyed.
//
//     Jewel_Main_Struct cell{3, 0, JEWEL_RED};
//     if (cell == Jewel_Main_Struct{3, 0, JEWEL_BLUE}) { ... }   // same cell, whatever the colour
#pragma once

#include <map>
#include <vector>

#include "game/board/JewelGrid.h"

// One cell of the board and what stands on it. Two records are the same cell when their
// positions are equal; the type and the rest do not take part.
struct Jewel_Main_Struct {
    int x = -1;
    int y = -1;
    int type = 0;     // Jewel_Main_Type
    int destroy = 0;  // Jewel_Destroy_Type carried while the record waits to fire
    bool matchable = true;

    void clear() { *this = Jewel_Main_Struct{}; }
    bool isNull() const { return x == -1 && y == -1; }
    bool operator==(const Jewel_Main_Struct& other) const { return x == other.x && y == other.y; }
};

enum Jewel_Main_Type : int {
    JEWEL_NONE = 0,
    JEWEL_BLUE = 1,
    JEWEL_GREEN = 2,
    JEWEL_ORANGE = 3,
    JEWEL_PURPLE = 4,
    JEWEL_RED = 5,
    JEWEL_WHITE = 6,
    JEWEL_YELLOW = 7,
    JEWEL_SPECIAL = 8,
};

enum Jewel_Destroy_Type : int {
    DESTROY_NONE = 0,
    DESTROY_ROW = 1,
    DESTROY_COLUMN = 2,
    DESTROY_CROSS = 3,
    DESTROY_COLOR = 4,
};

enum Jewel_Main_Properties : int {
    PROPERTY_SELECT = 0,
    PROPERTY_MATCH = 1,
    PROPERTY_TOUCH = 2,
    PROPERTY_PLAIN = 3,
    PROPERTY_BUTTERFLY = 4,
    PROPERTY_HINT = 5,
};

enum Jewel_Game_Config : int {
    CONFIG_BUTTERFLY = 0,
    CONFIG_CLOCK = 2,
    CONFIG_SCIENT = 3,
    CONFIG_SHUFFLE = 4,
    CONFIG_CLEAR_SPECIAL = 5,
};

enum Jewel_Action_Type : int {
    ACTION_USE_SPECIAL = 0,
    ACTION_HINT = 1,
    ACTION_DROP_ARROW = 2,
    ACTION_SHUFFLE = 3,
    ACTION_ADD_BUTTERFLY = 4,
    ACTION_ADD_BOOMBER = 5,
    ACTION_ADD_CLOCK = 6,
    ACTION_ADD_SCIENT = 7,
    ACTION_END_SPECIAL = 8,
};

enum Jewel_Object_Type : int {
    OBJECT_NONE = 0,
    OBJECT_ROBOT = 1,
};

enum Jewel_Effect_Type : int {
    EFFECT_ICE = 0,
    EFFECT_LOCK = 1,
};

// What the board reports to the quests when something is destroyed. A plain piece reports its
// colour 1-7, a special 10 + its destroy type.
enum Jewel_Quest_Code : int {
    QUEST_SPECIAL_BASE = 10,
    QUEST_SCIENT = 21,
    QUEST_CLOCK = 22,
    QUEST_BUTTERFLY = 23,
    QUEST_BOOMBER = 24,
    QUEST_COVER = 31,
    QUEST_ICE = 32,
    QUEST_LOCK = 33,
};

// Overlay values of a map's break grid.
enum Jewel_Overlay_Value : int {
    OVERLAY_NONE = 0,
    OVERLAY_COVER = 1,
    OVERLAY_STONE = 2,
    OVERLAY_ICE = 3,
    OVERLAY_ICE_TWO = 4,
    OVERLAY_LOCK = 5,
};

using JewelList = std::vector<Jewel_Main_Struct>;
using JewelGroups = std::vector<JewelList>;
// Cells with a piece hold its record; the others read as the cleared record.
using JewelSnapshot = JewelGrid<Jewel_Main_Struct>;
// What a firing special reaches, by direction: 1 left, 2 right, 3 up, 4 down, 5 its colour.
using JewelTargets = std::map<int, JewelList>;

namespace jewel {
constexpr float kCellSize = 92;
constexpr int kColourCount = 7;
inline bool isColour(int type) {
    return type >= JEWEL_BLUE && type <= JEWEL_YELLOW;
}
}  // namespace jewel
