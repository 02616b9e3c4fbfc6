// level FILE...: checks mission maps for the mistakes a designer can make. Each map is read with
// the game's own reader; the game's own checker says first what would keep a player from
// opening it, then the designer's warnings follow, the last built on a real board headless;
// every finding is one line "FILE: what is wrong". Exit 1 when anything was found.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelLayout.h"
#include "game/level/LevelChecker.h"
#include "game/level/MapFormat.h"
#include "game/level/MapReader.h"
#include "game/libs/WFile.h"
#include "game/libs/WSupport.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/HeadlessEngine.h"
#include "tools/tessaro-tool/ToolFiles.h"

namespace tool {
namespace {

// Boards without laid-out pieces are filled at random; this many seeds stand for "any game".
constexpr int kSeededFills = 20;
// Only the first four quests of a map are played.
constexpr std::size_t kMostQuests = 4;

// The accepted codes have gaps: 8, 20 and 30 are refused, and so is 0.
bool isQuestCode(int code) {
    return (code >= 1 && code <= 7) || (code >= 10 && code <= 14) || (code >= 21 && code <= 24) ||
           (code >= 31 && code <= 33);
}

class LevelCheck {
  public:
    explicit LevelCheck(std::string name) : _name(std::move(name)) {}

    int findings() const { return _findings; }

    void run(const std::string& path) {
        if (!ToolFiles::mapFits(path, "level")) {
            ++_findings;
            return;
        }
        const std::string text = WFile::getContentFile(path);
        if (text.empty()) {
            report("cannot read the map");
            return;
        }
        // What keeps a player from playing the map comes first, as the game finds it.
        for (const std::string& finding :
             LevelChecker(JewelGame::kMaxWidth, JewelGame::kMaxHeight).check(text)) {
            report(finding);
        }
        const MapConfig map = MapReader::getInstance()->readerMapText(text);
        const LevelChecker::Map checked{map, text, JewelGame::kMaxWidth, JewelGame::kMaxHeight};
        const int width = map.getSetting("width");
        const int height = map.getSetting("height");
        checkGrids(text, width > 0 ? width : 8, height > 0 ? height : 8);
        checkQuests(map);
        if (map.getSetting("star_3") < map.getSetting("star_2")) {
            report("\"star_3\" (" + std::to_string(map.getSetting("star_3")) +
                   ") is lower than \"star_2\" (" + std::to_string(map.getSetting("star_2")) + ")");
        }
        checkQuestsPossible(map, width, height);
        if (checked.sizeFits()) {
            checkMoves(path, text);
        }
    }

  private:
    void report(const std::string& finding) {
        std::printf("%s: %s\n", _name.c_str(), finding.c_str());
        ++_findings;
    }

    // The reader wraps long grid lines and sends extra ones off the board without a word; a
    // designer wants to hear about both.
    void checkGrids(const std::string& text, int width, int height) {
        // Stays null until the first grid row is met, so finishSection reports nothing before
        // then.
        const char* section = nullptr;
        int rows = 0;
        const auto finishSection = [&] {
            if (section && rows > height) {
                report(std::string(section) + " has " + std::to_string(rows) +
                       " lines, the board is " + std::to_string(height) + " high");
            }
        };
        // The height of a section is known only once the next one starts, so finishSection runs at
        // each row 0 and once more after the walk for the last section.
        MapFormat::walk(text, [&](const MapFormat::Line& line) {
            if (line.section == MapFormat::Section::Item || line.row < 0) {
                return;
            }
            if (line.row == 0) {
                // Has to run before section and rows are overwritten, since it reports on the
                // section just ended.
                finishSection();
                section = MapFormat::name(line.section);
            }
            // Rows count from 0, so a last row of 9 means 10 lines, too many for a board 8 high.
            rows = line.row + 1;
            const std::size_t cells = WSupport::split(line.text, '|').size();
            if (static_cast<int>(cells) > width) {
                report("line " + std::to_string(line.number) + ": " + section + " row has " +
                       std::to_string(cells) + " cells, the board is " + std::to_string(width) +
                       " wide");
            }
        });
        finishSection();
    }

    void checkQuests(const MapConfig& map) {
        std::size_t quests = 0;
        for (const auto& [code, count] : map._mapQuest) {
            if (!isQuestCode(code)) {
                report("quest code " + std::to_string(code) + " is not a quest");
            }
            // Code 0 and quests with a count of 0 take up no place among the four, though code 0
            // is still reported above.
            quests += code != 0 && count != 0 ? 1 : 0;
        }
        if (quests > kMostQuests) {
            report(std::to_string(quests) + " quests; only the first four are played");
        }
    }

    // Quests the map can never let a player finish: a colour it never fills, scients that
    // never come, more overlays than it holds (ice counts once per cell, at its last layer).
    void checkQuestsPossible(const MapConfig& map, int width, int height) {
        // If no colour key is set, all seven colours are filled and no colour quest can be
        // impossible.
        bool coloursListed = false;
        for (int colour = 1; colour <= 7; ++colour) {
            coloursListed = coloursListed || map.getSetting("item_" + std::to_string(colour)) != 0;
        }
        std::map<int, int> overlays;  // quest code -> cells that hold one
        for (const auto& [x, column] : map._mapBreak) {
            for (const auto& [y, value] : column) {
                const bool onBoard = x >= 0 && x < width && y >= 0 && y < height;
                // An overlay off the board or on a hole cannot be cleared by the player, so it
                // does not count towards a quest.
                if (!onBoard || holeAt(map, x, y)) {
                    continue;
                }
                // Translates the overlay value into the quest code that asks for it. Values 3 and
                // 4 both become 32, so one cell of each makes two ice cells; a value not named
                // here, such as 2, becomes 0.
                const int code = value == 1                 ? 31
                                 : value == 3 || value == 4 ? 32
                                 : value == 5               ? 33
                                                            : 0;
                // For code 0 this adds nothing and leaves only a zero entry, which is never read
                // below.
                overlays[code] += code != 0 ? 1 : 0;
            }
        }
        static const char* const kOverlayNames[] = {"covers", "ice cells", "locks"};
        for (const auto& [code, count] : map._mapQuest) {
            if (count <= 0) {
                continue;
            }
            const std::string quest = "quest " + std::to_string(code) + ":" + std::to_string(count);
            if (code >= 1 && code <= 7 && coloursListed &&
                map.getSetting("item_" + std::to_string(code)) == 0) {
                report(quest + " asks for colour " + std::to_string(code) +
                       ", which the map never fills (\"item_" + std::to_string(code) + "\" is 0)");
            }
            if (code == 21 && map.getSetting("drop_enable") == 0) {
                report(quest + " asks for scients, but \"drop_enable\" is missing or 0");
            }
            // The range test also guards the index into kOverlayNames, where 32 picks entry 1,
            // "ice cells". A new overlay code needs a change in the range, the names and the
            // translation above. An overlay the map lacks reads as 0.
            if (code >= 31 && code <= 33 && count > overlays[code]) {
                report(quest + " asks for " + std::to_string(count) + " " +
                       kOverlayNames[code - 31] + ", the map has " +
                       std::to_string(overlays[code]));
            }
        }
    }

    // A cell absent from the grid is no hole. The lookups use find because the map is const and
    // operator[] would insert.
    static bool holeAt(const MapConfig& map, int x, int y) {
        const auto column = map._mapDrop.find(x);
        if (column == map._mapDrop.end()) {
            return false;
        }
        const auto cell = column->second.find(y);
        return cell != column->second.end() && cell->second != 0;
    }

    void checkMoves(const std::string& path, const std::string& text) {
        const bool laidOut = !JewelLayout::readItems(text).empty();
        std::vector<int> stuck;
        const int fills = laidOut ? 1 : kSeededFills;
        for (int seed = 1; seed <= fills; ++seed) {
            HeadlessEngine headless;
            engine::setRandomSeed(static_cast<std::uint64_t>(seed));
            JewelGame* board = JewelLayout::buildBoard(path, GameMode::Mission);
            if (board && board->_findListItemsCanSwap().empty()) {
                stuck.push_back(seed);
            }
        }
        if (stuck.empty()) {
            return;
        }
        if (laidOut) {
            report("the laid-out starting board has no possible move");
            return;
        }
        std::string seeds;
        for (int seed : stuck) {
            seeds += (seeds.empty() ? "" : ", ") + std::to_string(seed);
        }
        report(std::to_string(stuck.size()) + " of " + std::to_string(kSeededFills) +
               " seeded starting boards have no possible move (" +
               (stuck.size() == 1 ? "seed " : "seeds ") + seeds + ")");
    }

    std::string _name;
    int _findings = 0;
};

}  // namespace

int runLevel(const Arguments& arguments) {
    if (arguments.empty()) {
        std::fprintf(stderr, "usage: tessaro-tool level FILE...\n");
        return kBadUse;
    }
    // Declared before the call to useGameAssets, which needs it alive, and kept until all maps are
    // checked.
    ToolFiles files;
    if (!useGameAssets("level")) {
        return kFinding;
    }
    int findings = 0;
    for (const std::string& name : arguments) {
        LevelCheck check(name);
        // A relative name is taken from the working directory, while the findings still show the
        // name as typed.
        check.run(std::filesystem::absolute(name).string());
        findings += check.findings();
    }
    // The total is reduced to one code, since an exit status may keep only its low 8 bits and 256
    // findings would then look like success.
    return findings > 0 ? kFinding : kSuccess;
}

}  // namespace tool
