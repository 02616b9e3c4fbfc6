#include "app/desktop/BoardCursor.h"

#include <algorithm>

#include "app/desktop/ShownGame.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/DrawNode.h"
#include "game/board/JewelGame.h"
#include "game/libs/WButtonSprite.h"
#include "game/play/GameScene.h"
#include "game/shell/core/ButtonFinder.h"
#include "game/shell/core/TopLayer.h"

namespace tessaro::desktop {
namespace {

engine::EventDispatcher& dispatcher() {
    return *engine::Director::getInstance()->getEventDispatcher();
}

void tapAt(const engine::Vec2& design) {
    dispatcher().dispatchTouchAtDesignPoint(engine::EventTouch::Code::Began, BoardCursor::kTouchId,
                                            design);
    dispatcher().dispatchTouchAtDesignPoint(engine::EventTouch::Code::Ended, BoardCursor::kTouchId,
                                            design);
}

// The cell a cursor stands on is kept in its tag.
constexpr int kTagRow = 100;

// The tag is x + y * 100: cell x 3, y 4 is stored as 403, and 403 % 100 gives 3 back, 403 / 100
// gives 4. This holds while x stays below 100.
Jewel_Main_Struct cellOf(const engine::Node& cursor) {
    return Jewel_Main_Struct{cursor.getTag() % kTagRow, cursor.getTag() / kTagRow};
}

// A square band `thickness` wide just inside `half` of the cell's middle.
void drawFrame(engine::DrawNode& node, float half, float thickness, const engine::Color4F& colour) {
    const float inner = half - thickness;
    node.drawSolidRect(engine::Vec2(-half, -half), engine::Vec2(half, -inner), colour);
    node.drawSolidRect(engine::Vec2(-half, inner), engine::Vec2(half, half), colour);
    node.drawSolidRect(engine::Vec2(-half, -inner), engine::Vec2(-inner, inner), colour);
    node.drawSolidRect(engine::Vec2(inner, -inner), engine::Vec2(half, inner), colour);
}

}  // namespace

BoardCursor::BoardCursor() : _listener(engine::EventListenerKeyboard::create()) {
    _listener->onKeyPressed = [](engine::KeyCode key, engine::Event*) { onKey(key); };
    // Before the screens' own listeners: the back key stays theirs, the rest is only ours.
    dispatcher().addEventListenerWithFixedPriority(_listener.get(), -1);
}

// The listener was added without a node to follow, so it has to be taken off here.
BoardCursor::~BoardCursor() {
    dispatcher().removeEventListener(_listener.get());
}

engine::Node* BoardCursor::_cursorOn(JewelGame& board, bool create) {
    engine::Node* layer = board.getLayerTop();
    if (!layer) {
        return nullptr;
    }
    if (engine::Node* cursor = layer->getChildByName(kName)) {
        return cursor;
    }
    if (!create || board.getWidth() <= 0 || board.getHeight() <= 0) {
        return nullptr;
    }
    // A thick light frame inside a dark one: one of the two stands out on every piece's
    // colour, where a thin outline vanished against yellow and orange.
    auto* outline = engine::DrawNode::create();
    const float half = jewel::kCellSize / 2;
    drawFrame(*outline, half, 5, engine::Color4F(0.08f, 0.06f, 0.18f, 0.95f));
    drawFrame(*outline, half - 5, 6, engine::Color4F(1, 1, 1, 1));
    outline->setName(kName);
    layer->addChild(outline, 1000);
    _moveTo(board, *outline, board.getWidth() / 2, board.getHeight() / 2);
    return outline;
}

void BoardCursor::_moveTo(JewelGame& board, engine::Node& cursor, int x, int y) {
    // A step past the edge leaves the cursor on the edge: on 8 columns, x 8 becomes 7 and x -1
    // becomes 0.
    x = std::clamp(x, 0, board.getWidth() - 1);
    y = std::clamp(y, 0, board.getHeight() - 1);
    // The tag and the position change together; cellOf reads the tag alone, so a cursor moved any
    // other way would pick the wrong cell.
    cursor.setTag(x + y * kTagRow);
    const engine::Vec2 world = cellPoint(board, Jewel_Main_Struct{x, y});
    cursor.setPosition(cursor.getParent()->convertToNodeSpace(world));
}

std::optional<Jewel_Main_Struct> BoardCursor::cell() {
    GameScene* game = shownGame();
    JewelGame* board = game ? game->getBoard() : nullptr;
    engine::Node* cursor = board ? _cursorOn(*board, false) : nullptr;
    return cursor ? std::optional(cellOf(*cursor)) : std::nullopt;
}

void BoardCursor::_pick(GameScene& game, JewelGame& board, const Jewel_Main_Struct& at) {
    // A tap while a dialog is up would land on the dialog, not on the board.
    if (takesMoves(game)) {
        tapAt(cellPoint(board, at));
    }
}

void BoardCursor::_pause(GameScene& game) {
    if (TopLayer::hasInstance() && TopLayer::getInstance()->isShown(TopLayer::Dialog::Pause)) {
        // The pause dialog's back key is its resume.
        dispatcher().dispatchKeyEvent(engine::KeyCode::Back, true);
        dispatcher().dispatchKeyEvent(engine::KeyCode::Back, false);
        return;
    }
    game.pauseInPlay();
}

bool BoardCursor::onKey(engine::KeyCode key) {
    GameScene* game = shownGame();
    JewelGame* board = game ? game->getBoard() : nullptr;
    if (!board) {
        return false;
    }
    if (key == engine::KeyCode::P) {
        _pause(*game);
        return true;
    }
    if (key == engine::KeyCode::H) {
        WButtonSprite* hint = game->getHintButton();
        if (hint && hint->isTouchEnabled() && takesMoves(*game)) {
            tapAt(ButtonFinder::centreOf(hint));
        }
        return true;
    }
    struct Step {
        engine::KeyCode key;
        int dx, dy;
    };
    // Rows count upwards on the board, as on the screen.
    constexpr Step kSteps[] = {{engine::KeyCode::Left, -1, 0},
                               {engine::KeyCode::Right, 1, 0},
                               {engine::KeyCode::Up, 0, 1},
                               {engine::KeyCode::Down, 0, -1}};
    const bool picks = key == engine::KeyCode::Space || key == engine::KeyCode::Enter;
    const auto* step = std::find_if(std::begin(kSteps), std::end(kSteps),
                                    [key](const Step& s) { return s.key == key; });
    if ((!picks && step == std::end(kSteps)) || !boardTakesKeys(*game)) {
        return false;
    }
    // A mission's quest intro takes a pick as its play button; the cursor comes once it is gone.
    if (game->getQuestDialog()) {
        if (picks) {
            game->pressIntroPlay();
        }
        return true;
    }
    // The first key only shows the cursor where it stands.
    const bool shown = _cursorOn(*board, false) != nullptr;
    engine::Node* cursor = _cursorOn(*board, true);
    if (!cursor || !shown) {
        return cursor != nullptr;
    }
    const Jewel_Main_Struct at = cellOf(*cursor);
    if (picks) {
        _pick(*game, *board, at);
    } else {
        _moveTo(*board, *cursor, at.x + step->dx, at.y + step->dy);
    }
    return true;
}

}  // namespace tessaro::desktop
