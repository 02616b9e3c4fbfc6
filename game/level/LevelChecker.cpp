/*
 * Gathers complaints about a mission map by running a list of independent checks over its text.
 * checkFile tests the file's size first and then hands the content to check, which parses it once
 * and passes one shared Map view down the list. A check returns an empty optional when it has no
 * complaint, otherwise the message to report. The checks that visit cells stay silent unless
 * sizeFits holds, so a bad size is reported by the size checks alone.
 */
#include "game/level/LevelChecker.h"

#include <cstdint>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/level/MapReader.h"
#include "game/libs/WFile.h"

namespace {

using Finding = std::optional<std::string>;
using Map = LevelChecker::Map;

// A board of one or two colours refills into new lines on every move; a map that names no
// colour at all gets all seven.
constexpr int kFewestColours = 3;
constexpr int kColourCount = 7;

// getSetting gives 0 for an absent key, so a missing, zero or negative width all end in this
// finding.
Finding widthGiven(const Map& map) {
    return map.width() > 0 ? Finding() : "no \"width\"";
}

Finding heightGiven(const Map& map) {
    return map.height() > 0 ? Finding() : "no \"height\"";
}

// A missing size passes here, because 0 is within the limits and already has its own finding.
Finding sizeWithinTheBoard(const Map& map) {
    if (map.width() <= map.mostWidth && map.height() <= map.mostHeight) {
        return {};
    }
    return "the board is " + std::to_string(map.width()) + " x " + std::to_string(map.height()) +
           ", the largest is " + std::to_string(map.mostWidth) + " x " +
           std::to_string(map.mostHeight);
}

// A cell the hole grid doesn't mention counts as playable, so a map with no hole data passes.
Finding someCellOnTheBoard(const Map& map) {
    if (!map.sizeFits()) {
        return {};
    }
    for (int x = 0; x < map.width(); ++x) {
        for (int y = 0; y < map.height(); ++y) {
            if (!map.isHole(x, y)) {
                return {};
            }
        }
    }
    return "every cell of the board is a hole";
}

Finding enoughColours(const Map& map) {
    std::string allowed;
    int colours = 0;
    for (int colour = 1; colour <= kColourCount; ++colour) {
        const std::string key = "item_" + std::to_string(colour);
        if (map.config.getSetting(key) != 0) {
            allowed += (colours++ == 0 ? "" : ", ") + key;
        }
    }
    // Zero named colours is accepted because such a map gets all seven; only one or two are
    // refused.
    if (colours == 0 || colours >= kFewestColours) {
        return {};
    }
    return "only " + std::to_string(colours) + (colours == 1 ? " colour" : " colours") +
           " allowed (" + allowed + "); a board needs three or more";
}

Finding somePlayableMoves(const Map& map) {
    const int moves = map.config.getSetting("turn_play");
    if (moves > 0) {
        return {};
    }
    return moves == 0 ? std::string("\"turn_play\" is missing or 0")
                      : "\"turn_play\" is " + std::to_string(moves) + "; a mission needs 1 or more";
}

// A stone never breaks; every other overlay opens once it is broken, so only stones and holes
// keep a cell from ever being refilled.
constexpr int kStone = 2;

// New pieces enter at the top row; a piece falls straight down or slides one step diagonally
// down past a blocked cell. A cell none of these reach stays empty once it is cleared.
Finding everyCellRefills(const Map& map) {
    // Besides avoiding a second complaint about the size, this keeps width * height positive and
    // bounded for the allocation below.
    if (!map.sizeFits()) {
        return {};
    }
    const int width = map.width();
    const int height = map.height();
    const auto blocked = [&map](int x, int y) { return map.isHole(x, y) || map.isStone(x, y); };
    // Blocked cells keep their initial false, so nothing is ever fed through them.
    std::vector<bool> fed(static_cast<std::size_t>(width * height), false);
    // Only x needs a range check: callers pass y + 1, and the top row is settled before this is
    // called.
    const auto reached = [&](int x, int y) {
        return x >= 0 && x < width && fed[static_cast<std::size_t>(y * width + x)];
    };
    std::string dead;
    int deadCount = 0;
    // Going from the top row down settles the row above first, so one pass is enough. On a 3 x 2
    // board with (0,1) and (1,1) blocked, (2,1) feeds (1,0) and (2,0), but (0,0) has no open cell
    // above or diagonally above and is reported.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            if (blocked(x, y)) {
                continue;
            }
            const bool refilled = y == height - 1 || reached(x, y + 1) || reached(x - 1, y + 1) ||
                                  reached(x + 1, y + 1);
            fed[static_cast<std::size_t>(y * width + x)] = refilled;
            if (!refilled) {
                dead += (deadCount++ == 0 ? "" : ", ") + std::string("(") + std::to_string(x) +
                        "," + std::to_string(y) + ")";
            }
        }
    }
    if (deadCount == 0) {
        return {};
    }
    return (deadCount == 1 ? "cell " : "cells ") + dead + (deadCount == 1 ? " is" : " are") +
           " never refilled: no fall or diagonal slide from the top row reaches " +
           (deadCount == 1 ? "it" : "them");
}

}  // namespace

bool LevelChecker::Map::sizeFits() const {
    return width() > 0 && height() > 0 && width() <= mostWidth && height() <= mostHeight;
}

// Uses find because the config is const and an absent column or row must read as no hole.
bool LevelChecker::Map::isHole(int x, int y) const {
    const auto column = config._mapDrop.find(x);
    if (column == config._mapDrop.end()) {
        return false;
    }
    const auto cell = column->second.find(y);
    return cell != column->second.end() && cell->second != 0;
}

bool LevelChecker::Map::isStone(int x, int y) const {
    const auto column = config._mapBreak.find(x);
    if (column == config._mapBreak.end()) {
        return false;
    }
    const auto cell = column->second.find(y);
    return cell != column->second.end() && cell->second == kStone;
}

// The order of this list is the order of the findings.
LevelChecker::LevelChecker(int mostWidth, int mostHeight)
    : _mostWidth(mostWidth), _mostHeight(mostHeight), _checks{widthGiven,
                                                              heightGiven,
                                                              sizeWithinTheBoard,
                                                              someCellOnTheBoard,
                                                              enoughColours,
                                                              somePlayableMoves,
                                                              everyCellRefills} {}

// An added check runs after the built-in ones; an empty function would throw when check calls it.
void LevelChecker::add(Check check) {
    _checks.push_back(std::move(check));
}

std::vector<std::string> LevelChecker::check(const std::string& text) const {
    if (text.empty()) {
        return {"cannot read the map"};
    }
    const MapConfig config = MapReader::getInstance()->readerMapText(text);
    // Map keeps references to config and text, so a check must not hold on to it after returning.
    const Map map{config, text, _mostWidth, _mostHeight};
    std::vector<std::string> findings;
    for (const Check& check : _checks) {
        if (Finding finding = check(map)) {
            findings.push_back(std::move(*finding));
        }
    }
    return findings;
}

std::vector<std::string> LevelChecker::checkFile(const std::string& name) const {
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
    const std::int64_t size =
        full.empty() ? -1 : engine::FileUtils::getInstance()->getFileSize(full);
    // The limit is cast to signed so that -1, used for a file that was not found, does not compare
    // as a huge size. Exactly 1048576 bytes still passes.
    if (size > static_cast<std::int64_t>(kMostMapBytes)) {
        return {"the map holds " + std::to_string(size) + " bytes, more than the " +
                std::to_string(kMostMapBytes >> 20) + " MiB a map may hold"};
    }
    return check(WFile::getContentFile(name));
}
