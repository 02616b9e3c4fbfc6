// The text of a small map for a test: its size, its settings and sections, and its pieces as
// "MAP-ITEM" rows, top row first (the tokens of the makers' simulator).
//
//     putAsset("map/test.txt", layoutMap(3, 3, {"1 2 3", "4 5 6", "7 1 2"}, "turn_play:5\n"));
#pragma once

#include <string>
#include <vector>

namespace tessaro::testing {

// `extra` holds more setting lines first, then whole sections.
inline std::string layoutMap(int width, int height, const std::vector<std::string>& rows,
                             const std::string& extra = "") {
    std::string text =
        "// MAP-MODE\nwidth:" + std::to_string(width) + "\nheight:" + std::to_string(height) + "\n";
    const std::size_t sections = extra.find("//");
    text += extra.substr(0, sections);
    if (sections != std::string::npos) {
        text += extra.substr(sections);
    }
    text += "\n// MAP-ITEM\n";
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

}  // namespace tessaro::testing
