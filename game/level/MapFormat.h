// MapFormat: the line rules of the map and configuration file format, written once. Carriage
// returns are dropped wherever they stand, lines end at line feeds, empty lines are skipped,
// and a line that starts with "//" is a comment that switches to the section it names (if it
// names one). Every other line is a data line of the current section. The game's reader, the
// layout of the makers' simulator, the level checker and the content tests all walk a file
// through here, so they cannot disagree on which line belongs where.
//
//     MapFormat::walk(text, [](const MapFormat::Line& line) {
//         if (line.section == MapFormat::Section::Drop) { ... line.row, line.text ... }
//     });
#pragma once

#include <functional>
#include <string>

class MapFormat {
  public:
    enum class Section { None, Quest, Mode, Drop, Break, Lock, Item };

    struct Line {
        Section section;  // None before the first section header
        // In "MAP-DROP", "MAP-BREAK", "MAP-LOCK" and "MAP-ITEM": the line's place since the
        // section began, 0 for the first (the top row of the board); -1 in the other sections.
        int row;
        int number;  // the line's number in the file, from 1
        const std::string& text;
    };

    // Calls `visit` for every data line, in order.
    static void walk(const std::string& text, const std::function<void(const Line&)>& visit);
    // The section a "//" line switches to; None for a plain comment. A line naming two
    // sections enters the first of "MAP-QUEST", "MAP-MODE", "MAP-DROP", "MAP-BREAK", "MAP-LOCK",
    // "MAP-ITEM".
    static Section sectionNamed(const std::string& commentLine);
    static const char* name(Section section);
    // The grid sections and "MAP-ITEM" count rows; entering one starts again at the top.
    static bool isGridLike(Section section);
};
