/*
 * Reads the swaps a board offers and carries one out as touch events. boardMoves and
 * colourSpecialSwap only look at the board and hand back swaps, while dragSwap turns a swap into
 * three touches sent through the engine's dispatcher. Each touch is aimed at where its cell lies
 * now, so a swap belongs to the board state it was read from.
 */
#include "tools/tessaro-tool/BotHands.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/board/JewelItem.h"

namespace tool {
namespace {

void touch(engine::EventTouch::Code code, const JewelGame& board, const Jewel_Main_Struct& cell) {
    const engine::Vec2 point = board.convertToWorldSpace(board._getPositionByXY(cell.x, cell.y));
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchAtDesignPoint(code, 0,
                                                                                      point);
}

}  // namespace

BoardMoves boardMoves(const JewelGame& board) {
    BoardMoves moves;
    for (JewelMove& move : board.findMoves()) {
        // Both lists grow in the same pass, so swaps[i] makes lines[i].
        moves.swaps.push_back(move.swap);
        moves.lines.push_back(std::move(move.line));
    }
    return moves;
}

void dragSwap(const JewelGame& board, const JewelSwap& swap) {
    touch(engine::EventTouch::Code::Began, board, swap.from);
    touch(engine::EventTouch::Code::Moved, board, swap.to);
    touch(engine::EventTouch::Code::Ended, board, swap.to);
}

std::optional<JewelSwap> colourSpecialSwap(const JewelGame& board) {
    static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int x = 0; x < board.getWidth(); ++x) {
        for (int y = 0; y < board.getHeight(); ++y) {
            const JewelItem* item = board.getItem(x, y);
            if (!item || item->getInformation().type != JEWEL_SPECIAL ||
                !board._isCanTouch(item->getInformation())) {
                continue;
            }
            for (const auto& side : kSides) {
                // An edge cell asks for neighbours such as x = -1, so this relies on getItem
                // answering null there.
                const JewelItem* other = board.getItem(x + side[0], y + side[1]);
                if (other && board._isCanTouch(other->getInformation()) &&
                    jewel::isColour(other->getInformation().type)) {
                    // The special goes first, so the drag starts on it.
                    return JewelSwap{item->getInformation(), other->getInformation()};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace tool
