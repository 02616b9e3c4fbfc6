#include "tools/tessaro-tool/PlaytestBot.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/board/JewelBackground.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelLayout.h"
#include "game/board/MissionProgress.h"
#include "game/board/QuestMoveScorer.h"
#include "tools/tessaro-tool/BotHands.h"

namespace tool {
namespace {

// Longest a move may take to settle before the bot gives the game up as lost.
constexpr float kSettleLimit = 60;
constexpr int kColourSpecialQuest =
    static_cast<int>(QUEST_SPECIAL_BASE) + static_cast<int>(DESTROY_COLOR);

// Steps frames until the board takes touches again or `done` holds; false when it never does.
template <typename Done>
bool settle(const JewelGame& board, const Done& done) {
    auto* director = engine::Director::getInstance();
    for (float waited = 0; waited < kSettleLimit; waited += engine::Director::kFrameStep) {
        if (board.getCanTouch() || done()) {
            return true;
        }
        director->advance(engine::Director::kFrameStep);
    }
    return false;
}

int overlayQuest(const JewelGame& board, int x, int y) {
    const JewelBackground* overlay = board.getBreak(x, y);
    if (!overlay || overlay->getKind() != JewelBackground::kKindOverlay) {
        return 0;
    }
    return JewelBackground::questCode(overlay->getValue());
}

// How much a move is worth to a player who reads the quests: every piece it clears, more for
// the ones the quests ask for (a colour, an overlay, a special to fire), more again for a line
// long enough to make a special, and for lines under a scient, which bring it down.
int worth(const JewelGame& board, const MissionProgress& tally, const JewelList& line) {
    int value = static_cast<int>(line.size()) * 10;
    if (line.size() >= 4) {
        value += line.size() >= 5 ? 40 : 20;
    }
    // A line bent into an L or a T makes a cross special.
    const auto [left, right] = std::minmax_element(
        line.begin(), line.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [low, high] = std::minmax_element(
        line.begin(), line.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    if (!line.empty() && right->x - left->x >= 2 && high->y - low->y >= 2) {
        value += tally.wants(static_cast<int>(QUEST_SPECIAL_BASE) + static_cast<int>(DESTROY_CROSS))
                     ? 80
                     : 20;
    }
    std::vector<int> scientColumns;
    for (int x = 0; x < board.getWidth(); ++x) {
        for (int y = 0; y < board.getHeight(); ++y) {
            const JewelItem* item = board.getItem(x, y);
            if (item && item->isScient()) {
                scientColumns.push_back(x * 100 + y);
            }
        }
    }
    for (const Jewel_Main_Struct& cell : line) {
        if (tally.wants(cell.type)) {
            value += 8;
        }
        if (const int overlay = overlayQuest(board, cell.x, cell.y); tally.wants(overlay)) {
            value += 12;
        }
        if (const JewelItem* item = board.getItem(cell.x, cell.y)) {
            const int destroy = item->getDestroyType();
            if (destroy != DESTROY_NONE || item->getInformation().type == JEWEL_SPECIAL) {
                value += tally.wants(QUEST_SPECIAL_BASE + std::max(destroy, 0)) ? 60 : 25;
            }
        }
        for (int scient : scientColumns) {
            if (tally.wants(QUEST_SCIENT) && cell.x == scient / 100 && cell.y < scient % 100) {
                value += 45;
            }
        }
        // Lines low on the board bring more down with them.
        value += std::max(0, 3 - cell.y);
    }
    return value;
}

// The share of the cells a piece may stand on (not holes, not stones) that hold none.
double emptyShare(const JewelGame& board) {
    const MapConfig& map = board.getMapConfig();
    const auto at = [](const MapGrid& grid, int x, int y) {
        const auto column = grid.find(x);
        if (column == grid.end()) {
            return 0;
        }
        const auto cell = column->second.find(y);
        return cell == column->second.end() ? 0 : cell->second;
    };
    int playable = 0;
    int empty = 0;
    for (int x = 0; x < board.getWidth(); ++x) {
        for (int y = 0; y < board.getHeight(); ++y) {
            if (at(map._mapDrop, x, y) != 0 || at(map._mapBreak, x, y) == OVERLAY_STONE) {
                continue;
            }
            ++playable;
            empty += board.getItem(x, y) ? 0 : 1;
        }
    }
    return playable > 0 ? static_cast<double>(empty) / playable : 0.0;
}

JewelSwap basicMove(JewelGame& board, const MissionProgress& tally,
                    const std::vector<JewelSwap>& swaps, const JewelGroups& lines,
                    std::mt19937& choice) {
    JewelSwap chosen = swaps.front();
    int bestWorth = -1;
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        const int value =
            worth(board, tally, lines[i]) + static_cast<int>(choice() % 4);  // ties go either way
        if (value > bestWorth) {
            bestWorth = value;
            chosen = swaps[i];
        }
    }
    // A colour special fires when swapped with any neighbour; the search looks for lines.
    if (const auto special = colourSpecialSwap(board)) {
        if (tally.wants(kColourSpecialQuest) || bestWorth < 60) {
            chosen = *special;
        }
    }
    return chosen;
}

// What swapping a colour special with a piece clears: the special and every piece of that
// piece's colour, listed as the move search lists a line.
JewelList colourSpecialReach(const JewelGame& board, const JewelSwap& swap) {
    JewelList reach = {swap.from};
    for (int x = 0; x < board.getWidth(); ++x) {
        for (int y = 0; y < board.getHeight(); ++y) {
            const JewelItem* item = board.getItem(x, y);
            if (item && item->getInformation().type == swap.to.type) {
                reach.push_back(item->getInformation());
            }
        }
    }
    return reach;
}

JewelSwap greedyMove(JewelGame& board, const MissionProgress& tally,
                     const std::vector<JewelSwap>& swaps, const JewelGroups& lines,
                     std::mt19937& choice) {
    const QuestMoveScorer scorer(tally.openQuests());
    const std::size_t best = scorer.best(board, lines, [&choice](int count) {
        return static_cast<int>(choice() % static_cast<unsigned>(count));
    });
    // The move search lists lines only; a colour special's swap is weighed by what it clears.
    if (const auto special = colourSpecialSwap(board)) {
        if (tally.wants(kColourSpecialQuest) ||
            scorer.score(board, colourSpecialReach(board, *special)).quests >
                scorer.score(board, lines[best]).quests) {
            return *special;
        }
    }
    return swaps[best];
}

}  // namespace

PlaytestGame PlaytestBot::play(const std::string& mapPath) {
    PlaytestGame game;
    engine::setRandomSeed(_seed);
    JewelGame* board = JewelLayout::buildBoard(mapPath, GameMode::Mission);
    if (!board || board->getWidth() == 0 || board->getHeight() == 0) {
        return game;
    }
    game.readable = true;
    engine::Director::getInstance()->getRunningScene()->addChild(board);
    board->setScale(480.0f / 800.0f);
    board->setPosition(240, 426.5f);

    // The mission is counted as the game screen counts it, from the same reports.
    MissionProgress tally(board->getMapConfig());
    game.moves = tally.movesLeft();
    board->callbackAddScore = [&tally, &game](int points) {
        game.score += points;
        tally.addPoints(points);
    };
    board->callbackSubQuest = [&tally](int code, float, int count) { tally.subQuest(code, count); };
    board->callbackAddMoved = [&tally, board] {
        if (tally.useMove() == MissionProgress::AfterMove::LastMoveUsed) {
            // The specials left on the board fire, then the board asks for the verdict.
            board->sendAction(ACTION_END_SPECIAL);
        }
    };
    board->callbackEndGameCheckQuest = [&tally] { tally.decide(tally.wonAtTheEnd()); };
    board->callbackEndGameNormal = [&tally] { tally.decide(false); };

    // The bot stops the moment the quests are done, even in the middle of a cascade, and counts
    // the move that did it as not yet used: the difficulty curve in docs/levels-curve.md was
    // fitted so. The game screen ends the mission once that move has settled.
    const auto over = [&tally] {
        return tally.verdict() != MissionProgress::Verdict::Open ||
               (tally.questsDone() && tally.movesLeft() > 0);
    };
    while (settle(*board, over) && !over() && tally.movesLeft() > 0) {
        const auto [swaps, lines] = boardMoves(*board);
        if (swaps.empty()) {
            break;  // nothing to play: the board shuffles only after a move
        }
        if (tally.movesLeft() < game.moves) {
            game.emptyShare += emptyShare(*board);
            ++game.settledBoards;
        }
        const JewelSwap chosen = _player == PlaytestPlayer::Greedy
                                     ? greedyMove(*board, tally, swaps, lines, _choice)
                                     : basicMove(*board, tally, swaps, lines, _choice);
        dragSwap(*board, chosen);
        engine::Director::getInstance()->advance(engine::Director::kFrameStep);
    }
    auto* director = engine::Director::getInstance();
    for (float waited = 0; tally.movesLeft() <= 0 && !over() && waited < kSettleLimit;
         waited += engine::Director::kFrameStep) {
        director->advance(engine::Director::kFrameStep);
    }
    game.won = tally.questsDone();
    if (game.won) {
        game.movesLeft = std::max(0, tally.movesLeft());
        game.stars = tally.stars();
    }
    return game;
}

}  // namespace tool
