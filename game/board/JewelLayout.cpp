/*
 * Translates between a board written as text and live pieces, in both directions. Reading splits
 * the item section of a map into short tokens, row by row, and apply places a piece for each and
 * gives it its kind. Going back, describe asks each cell for its token. Text rows run from the top
 * of the board down while board rows count up from the bottom, so both directions flip them.
 */
#include "game/board/JewelLayout.h"

#include <cctype>

#include "engine/base/Log.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelModeSetup.h"
#include "game/level/MapFormat.h"
#include "game/libs/WFile.h"

namespace {

bool isColourDigit(char c) {
    return c >= '1' && c <= '7';
}

// Bars and white space both separate, and a run of them counts as one: "1r | 2  b3" gives 1r, 2
// and b3.
std::vector<std::string> tokensOf(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line) {
        // The cast matters because isspace is undefined for negative values, which a plain char
        // can hold.
        if (c == '|' || std::isspace(static_cast<unsigned char>(c))) {
            if (!token.empty()) {
                tokens.push_back(token);
                token.clear();
            }
        } else {
            token.push_back(c);
        }
    }
    // A line need not end in a separator, so the last token is still waiting here.
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace

std::vector<std::vector<std::string>> JewelLayout::readItems(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    MapFormat::walk(text, [&rows](const MapFormat::Line& line) {
        if (line.section != MapFormat::Section::Item) {
            return;
        }
        std::vector<std::string> tokens = tokensOf(line.text);
        // Lines without tokens make no row, so a blank line does not push the rows below it down.
        if (!tokens.empty()) {
            rows.push_back(std::move(tokens));
        }
    });
    return rows;
}

// In two-character tokens the blast letter follows the colour and the other kinds come before it:
// "3x" and "b3" pass, "x3", "3b" and "8r" do not.
bool JewelLayout::isToken(const std::string& token) {
    if (token == "0" || token == "8" || token == "s") {
        return true;
    }
    if (token.size() == 1) {
        return isColourDigit(token[0]);
    }
    if (token.size() != 2) {
        return false;
    }
    if (isColourDigit(token[0])) {
        return token[1] == 'r' || token[1] == 'c' || token[1] == 'x';
    }
    return (token[0] == 'b' || token[0] == 'k' || token[0] == 'f') && isColourDigit(token[1]);
}

// An unknown token is logged and its cell skipped, but the rest is still placed; the false result
// only tells that something was left out.
bool JewelLayout::apply(JewelGame& board, const std::vector<std::vector<std::string>>& rows) {
    bool ok = true;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // On a board 8 high, text row 0 goes to y 7 and row 7 to y 0.
        const int y = board.getHeight() - 1 - static_cast<int>(r);
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const int x = static_cast<int>(i);
            const std::string& token = rows[r][i];
            if (!isToken(token)) {
                engine::log("layout: unknown piece '%s' at (%d, %d)", token.c_str(), x, y);
                ok = false;
                continue;
            }
            if (token == "s") {
                // The piece goes in with a colour, and setUpToScient then takes that colour away.
                if (JewelItem* item = board._putItem(x, y, JEWEL_BLUE)) {
                    item->setUpToScient(0);
                }
                continue;
            }
            // Finds the colour digit on either side: "b3" has type 3 and kind b, "3x" has type 3
            // and kind x. The isToken check above guarantees that the digit is there.
            const bool kindFirst = !std::isdigit(static_cast<unsigned char>(token[0]));
            const int type = token[kindFirst ? 1 : 0] - '0';
            JewelItem* item = board._putItem(x, y, type);
            if (!item) {
                continue;
            }
            if (type == JEWEL_SPECIAL) {
                item->setUpToSpecial(0, DESTROY_COLOR);
            } else if (token.size() == 2) {
                switch (token[kindFirst ? 0 : 1]) {
                    case 'r':
                        item->setUpToSpecial(0, DESTROY_ROW);
                        break;
                    case 'c':
                        item->setUpToSpecial(0, DESTROY_COLUMN);
                        break;
                    case 'x':
                        item->setUpToSpecial(0, DESTROY_CROSS);
                        break;
                    case 'b':
                        item->setUpToBoomber(0);
                        break;
                    case 'k':
                        item->setUpToClock(0);
                        break;
                    case 'f':
                        item->setUpToButterfly(0);
                        break;
                    default:
                        break;
                }
            }
        }
    }
    return ok;
}

// Returns null when the text is empty, so an empty file counts as unreadable. Mode and level go
// into the shared GameDefine before the board is created. Unknown tokens do not stop the build, as
// the result of apply is dropped.
JewelGame* JewelLayout::buildBoard(const std::string& path, GameMode mode, int level) {
    const std::string text = WFile::getContentFile(path);
    if (text.empty()) {
        engine::log("layout: cannot read '%s'", path.c_str());
        return nullptr;
    }
    GameDefine::getInstance()->setTypeGame(numberOf(mode));
    GameDefine::getInstance()->setLevelGame(level);
    JewelGame* board = JewelGame::create();
    JewelModeSetup::buildWithMap(*board, path,
                                 [&text](JewelGame& built) { apply(built, readItems(text)); });
    return board;
}

// The first kind that fits wins, so a butterfly that is also a clock is written as a butterfly.
// Ice is not written.
std::string JewelLayout::tokenAt(const JewelGame& board, int x, int y) {
    const JewelItem* item = board.getItem(x, y);
    if (!item) {
        return "0";
    }
    const std::string colour = std::to_string(item->getInformation().type);
    if (item->isScient()) {
        return "s";
    }
    if (item->isButterfly()) {
        return "f" + colour;
    }
    if (item->isBoomber()) {
        return "b" + colour;
    }
    if (item->isClock()) {
        return "k" + colour;
    }
    // A colour special is known by its destroy type, which is set at once, while its piece type
    // may still be the old colour until the delayed marker action runs.
    switch (item->getDestroyType()) {
        case DESTROY_ROW:
            return colour + "r";
        case DESTROY_COLUMN:
            return colour + "c";
        case DESTROY_CROSS:
            return colour + "x";
        case DESTROY_COLOR:
            return "8";
        default:
            return colour;
    }
}

std::vector<std::string> JewelLayout::describe(const JewelGame& board) {
    std::vector<std::string> rows;
    // Starts at the top row, the order apply expects.
    for (int y = board.getHeight() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < board.getWidth(); ++x) {
            row += (x == 0 ? "" : " ") + tokenAt(board, x, y);
        }
        rows.push_back(row);
    }
    return rows;
}
