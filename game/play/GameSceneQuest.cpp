// A mission's quests: the dialog that presents them, the bar that counts them down, the moves
// label, and the scients that fly to their quest icon.
#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelBackground.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/play/GameScene.h"

namespace {

// Takes a mission from its opening dialog to the running quest bar. _playIntro builds the dialog,
// a press on its button leads to _closeIntro, and the end of that fade starts the game and calls
// _createQuestShow. From then on the bar's labels stand in the same order as the mission's quests,
// and updates find a label by that shared index. The mission's own count drops at once while the
// label may follow later. Icons for the dialog, the bar and the lessons all come from one factory
// keyed by quest code.
constexpr const char* kFont = "font/Riffic Free Medium.ttf";
// How far dialog parts travel while fading. Parts that fade in are placed this much too low, so
// that they end at the intended height.
constexpr float kRise = 46;
// The quests' row stands this far under the quest panel's top edge.
constexpr float kQuestsBelowTop = 210;
// What a mission introduces: its picture and a line beside it, above the play button.
constexpr float kLessonHeight = 185;
constexpr float kLessonIconScale = 0.95f;
constexpr float kLessonTextWidth = 410;

// Codes 1 to 7, the plain pieces, have a colour each; the other quests get white counts.
engine::Color3B questColour(int code) {
    switch (code) {
        case 1:
            return {34, 179, 243};
        case 2:
            return {122, 204, 50};
        case 3:
            return {238, 130, 66};
        case 4:
            return {175, 85, 255};
        case 5:
            return {231, 71, 61};
        case 6:
            return {206, 206, 206};
        case 7:
            return {233, 205, 55};
        default:
            return {255, 255, 255};
    }
}

// The text is just a start value: the intro's heading is made with 0 and then given its sentence,
// and the bar's labels are rewritten as they count.
engine::Label* countLabel(int count, float size) {
    auto* label =
        WLabel::createWithTTF(std::to_string(count), kFont, size, engine::Size(),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2, -2));
    return label;
}

// A piece as the board draws it, standing still.
JewelItem* pieceIcon(int type) {
    auto* piece = JewelItem::create();
    piece->setInformation(Jewel_Main_Struct{0, 0, type});
    return piece;
}

// Takes the node's present position as the start, so it must be placed before this call. It is
// made clear at once, or it would show during the delay.
void fadeInRising(engine::Node* node, float delay, const ScreenMotion& motion) {
    const engine::Vec2 place = node->getPosition() + engine::Vec2(0, kRise);
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         motion.arrive(*node, place, 0.2f,
                       engine::Spawn::create({engine::FadeIn::create(0.2f),
                                              engine::MoveBy::create(0.2f, {0, kRise})}))}));
}

void fadeOutRising(engine::Node* node, float delay, const ScreenMotion& motion) {
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         motion.leave(0.2f, engine::Spawn::create({engine::FadeOut::create(0.2f),
                                                   engine::MoveBy::create(0.2f, {0, kRise})}))}));
}

}  // namespace

// Accepts the same codes that _questIcon has a picture for: 1 to 7, 10 to 14, 21 to 24 and 31 to
// 33. A new quest code has to be added in both places.
bool GameScene::_isKnownQuest(int code) {
    return (code >= 1 && code <= 7) || (code >= 10 && code <= 14) || (code >= 21 && code <= 24) ||
           (code >= 31 && code <= 33);
}

// Builds an icon the caller must add to a parent. The code's range picks the form: a plain piece,
// the word SCORE, a special piece, a piece with an extra role, or a board tile. With asked set,
// specials 11 to 13 get the question pot instead of a colour.
engine::Node* GameScene::_questIcon(int code, bool asked) const {
    engine::Node* icon = nullptr;
    if (code >= 1 && code <= 7) {
        icon = pieceIcon(code);
    } else if (code == 10) {
        auto* score =
            WLabel::createWithTTF("SCORE", kFont, 45, engine::Size(),
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        score->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        score->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2, -2));
        icon = score;
    } else if (code >= 11 && code <= 14) {
        auto* piece = pieceIcon(JEWEL_BLUE);
        // Codes 11 to 14 become kinds 1 to 4. The colour given above is just a start; 14 never
        // gets the question pot, even when asked.
        piece->setUpToSpecial(0, code - 10);
        const bool anyColour = asked && code != 14;
        // Once the piece has shown its kind (its own next step), it stands still; a question
        // pot says the quest asks for the kind, whatever its colour.
        piece->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0),
             engine::CallFuncN::create([anyColour](engine::Node* node) {
                 auto* special = static_cast<JewelItem*>(node);
                 if (anyColour && !special->getBody()->getChildren().empty()) {
                     JewelArt::setFrame(special->getBody()->getChildren().front(),
                                        "ingame/pot_ask.png");
                 }
                 for (engine::Node* part : WSupport::getAllChildren(special)) {
                     part->stopAllActions();
                 }
             })}));
        icon = piece;
    } else if (code >= 21 && code <= 24) {
        auto* piece = pieceIcon(JEWEL_BLUE);
        if (code == 21) {
            piece->setUpToScient(0);
        } else if (code == 22) {
            piece->setUpToClock(0);
        } else if (code == 23) {
            piece->setUpToButterfly(0);
        } else {
            piece->setUpToBoomber(0);
        }
        icon = piece;
    } else if (code >= 31 && code <= 33) {
        auto* tile = JewelBackground::create();
        tile->setBreak(code == 31 ? OVERLAY_COVER : code == 32 ? OVERLAY_ICE : OVERLAY_LOCK);
        icon = tile;
    } else {
        // A code no quest table knows: an empty place that never counts down.
        icon = engine::Node::create();
    }
    // Pieces alone know about reduced motion; the label, the tiles and the empty node fail the
    // cast and are left as they are.
    if (auto* piece = dynamic_cast<JewelItem*>(icon)) {
        piece->setReducedMotion(_comfort.reducedMotion());
    }
    // Lets a fade on the icon reach its child sprites too; the dialog fades icons as a whole.
    icon->setCascadeOpacityEnabled(true);
    icon->setTag(code);
    return icon;
}

namespace {
// The sum is used as a quest code, so base and kind together must give a code that _questIcon
// draws as a special piece.
int specialQuest(Jewel_Destroy_Type destroy) {
    return static_cast<int>(QUEST_SPECIAL_BASE) + static_cast<int>(destroy);
}
}  // namespace

// Borrows the quest icons wherever a quest code exists. Specials pass false, so a lesson shows a
// real coloured piece instead of the question pot.
engine::Node* GameScene::_lessonIcon(const MissionTeaching::Lesson& lesson) const {
    using Element = MissionTeaching::Element;
    switch (lesson.element) {
        case Element::Row:
            return _questIcon(specialQuest(DESTROY_ROW), false);
        case Element::Column:
            return _questIcon(specialQuest(DESTROY_COLUMN), false);
        case Element::Cross:
            return _questIcon(specialQuest(DESTROY_CROSS), false);
        case Element::Colour:
            return _questIcon(specialQuest(DESTROY_COLOR), false);
        case Element::Cover:
            return _questIcon(31);
        case Element::Ice:
            return _questIcon(32);
        case Element::Lock:
            return _questIcon(33);
        case Element::Scient:
            return _questIcon(QUEST_SCIENT);
        case Element::Stone:
            // Stone is drawn without a quest code, so it leaves the switch and its tile is built
            // below, with the opacity cascade that _questIcon would have set.
            break;
    }
    auto* stone = JewelBackground::create();
    stone->setBreak(OVERLAY_STONE);
    stone->setCascadeOpacityEnabled(true);
    return stone;
}

// Everything appears in turn. The panel starts at 0.5 s, the heading at 0.6 s and quest i at 0.7 s
// plus 0.2 s for each one before it. The lesson and the play button come one step after the last
// quest: with two quests at 0.7 and 0.9 s, they start at 1.1 s.
void GameScene::_playIntro() {
    _after(0.5f, [this] { _setVisibleLayerColor(true); });
    const std::vector<MissionQuest>& quests = _mission.quests();

    // A mission that introduces something shows it under the quests, on a taller panel.
    const MissionTeaching::Lesson* lesson = MissionTeaching::lessonOf(_board->getMapConfig());
    auto* dialog = WSprite::create(lesson ? "dialog/dialog_big.png" : "dialog/dialog_small.png");
    dialog->setPosition(_boxCentre());
    dialog->setScale(_centreScale());
    dialog->setOpacity(0);
    _background->addChild(dialog, 100);
    dialog->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.5f), engine::FadeIn::create(0.2f)}));
    _questDialog = dialog;

    const engine::Size size = dialog->getContentSize();
    // The heading and the quests keep their place under the panel's top edge.
    const engine::Vec2 centre(size.width / 2, size.height - kQuestsBelowTop);
    const auto n = static_cast<int>(quests.size());
    // The counts alone ("12 12") say nothing of what to do with them.
    auto* heading = countLabel(0, 30);
    heading->setString("CLEAR IN " + std::to_string(_mission.movesLeft()) + " MOVES");
    heading->setPosition(centre.x, centre.y + 150 - kRise);
    dialog->addChild(heading, 1);
    fadeInRising(heading, 0.6f, _comfort.motion());
    for (int i = 0; i < n; ++i) {
        const MissionQuest& quest = quests[static_cast<std::size_t>(i)];
        const float d = static_cast<float>(i + 1) * 0.2f + 0.5f;
        // Spreads the row evenly about the centre, a seventh of the width apart: three quests
        // stand at -1, 0 and 1 steps, two at -0.5 and 0.5.
        const float x = centre.x + (static_cast<float>(i) - static_cast<float>(n - 1) / 2) *
                                       getSize().width / 7;
        engine::Node* icon = _questIcon(quest.code);
        icon->setPosition(x, centre.y);
        dialog->addChild(icon, 1);
        fadeInRising(icon, d, _comfort.motion());
        engine::Label* label = countLabel(quest.left, 35);
        label->setColor(questColour(quest.code));
        label->setTag(quest.code);
        // After the rise of 46 the icon stands 46 above the row's centre and its count 46 below
        // it.
        label->setPosition(x, centre.y - 92);
        dialog->addChild(label, 1);
        fadeInRising(label, d, _comfort.motion());
    }

    if (lesson) {
        _showLesson(*lesson, dialog, static_cast<float>(n + 1) * 0.2f + 0.5f);
    }

    auto* resume = WButtonSprite::create("button/btn_resume.png", "");
    resume->setEffect(WButtonSprite::kEffectTint, 1.0f);
    resume->setAnchorPoint(engine::Vec2(0.5f, 0));
    resume->setPosition(size.width / 2, 10);
    resume->setOpacity(0);
    resume->registerTouch();
    dialog->addChild(resume, 2);
    resume->runAction(engine::Sequence::create(
        {engine::DelayTime::create(static_cast<float>(n + 1) * 0.2f + 0.5f),
         engine::FadeIn::create(0.2f)}));
    // _closeIntro gets the button itself, so that it can switch it off and leave it out of the
    // fade given to the other children.
    resume->setOnTouchFunc([this, resume] { _closeIntro(resume); });
}

// Places picture and text as one group about the panel's middle: the icon's centre is 250 left of
// it (205 + 45), and the text starts 190 left of it and may run 410 wide. Both sit a rise too low
// and end at kLessonHeight.
void GameScene::_showLesson(const MissionTeaching::Lesson& lesson, engine::Node* dialog,
                            float delay) {
    const float width = dialog->getContentSize().width;
    engine::Node* icon = _lessonIcon(lesson);
    icon->setScale(kLessonIconScale);
    icon->setPosition(width / 2 - kLessonTextWidth / 2 - 45, kLessonHeight - kRise);
    dialog->addChild(icon, 1);
    fadeInRising(icon, delay, _comfort.motion());
    auto* line =
        WLabel::createWithTTF(lesson.line, kFont, 28, engine::Size(kLessonTextWidth, 0),
                              engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    line->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    // Anchored at its left edge, so the text starts at the same x however long the line is.
    line->setAnchorPoint(engine::Vec2(0, 0.5f));
    line->setPosition(width / 2 - kLessonTextWidth / 2 + 15, kLessonHeight - kRise);
    line->setCascadeOpacityEnabled(true);
    dialog->addChild(line, 1);
    fadeInRising(line, delay, _comfort.motion());
}

// Presses play without a touch. Returns false when no intro is up, and also while it is closing,
// because _closeIntro has switched the button off by then though the dialog still exists.
bool GameScene::pressIntroPlay() {
    if (!_questDialog) {
        return false;
    }
    for (engine::Node* child : _questDialog->getChildren()) {
        auto* button = dynamic_cast<WButtonSprite*>(child);
        if (button && button->isTouchEnabled()) {
            _closeIntro(button);
            return true;
        }
    }
    return false;
}

void GameScene::_closeIntro(WButtonSprite* button) {
    _playSound("sound/snd_start.mp3", 0);
    // Off before the fade begins: a second press during it would run the closing twice and start
    // the game twice.
    button->enableTouch(false);
    button->runAction(engine::FadeOut::create(0.2f));
    engine::Node* dialog = _questDialog;
    int index = 0;
    for (engine::Node* child : dialog->getChildren()) {
        if (child == button) {
            continue;
        }
        // Icons and labels come in pairs, in quest order.
        fadeOutRising(child, static_cast<float>(index / 2 + 1) * 0.2f, _comfort.motion());
        ++index;
    }
    const auto n = static_cast<float>(_mission.quests().size());
    // The panel waits (n + 1) * 0.2 s before it fades, 0.6 s with two quests. The game starts in
    // the callback at the end of that fade, not at the press.
    dialog->runAction(engine::Sequence::create(
        {engine::DelayTime::create((n + 1) * 0.2f), engine::FadeOut::create(0.2f),
         engine::CallFunc::create([this] {
             _playBackground("music/snd_music_quest.mp3", 1.5f);
             _playSound("sound/snd_ready_go.mp3", 0.5f);
             _after(0.5f, [this] { _startGameToEffect(); });
             _startGame(1.5f);
             _setVisibleLayerColor(false);
             _createQuestShow();
             // The member is cleared first, so pressIntroPlay sees no intro from here on. The
             // local copy keeps the node reachable for the delayed clean-up, and hiding it covers
             // the time until then.
             engine::Node* done = _questDialog;
             _questDialog = nullptr;
             // Off the stage at the next step: this very action runs on the dialog.
             _after(0, [done] { WPoolManager::getInstance()->privateCleanObject(done); });
             done->setVisible(false);
         })}));
}

// Builds an icon and a count for each quest off the right edge and lets them slide in, one quest
// every 0.2 s. _questLabels gets one label per quest in quest order, which _updateQuest and
// _addScient rely on.
void GameScene::_createQuestShow() {
    const float width = getSize().width;
    const std::vector<MissionQuest>& quests = _mission.quests();
    const auto n = static_cast<int>(quests.size());
    for (int p = 0; p < n; ++p) {
        const MissionQuest& quest = quests[static_cast<std::size_t>(p)];
        // Quests stand 90 apart, centred on width - 225: one stands there, three stand at width -
        // 315, width - 225 and width - 135.
        const float x = (width - 225) - static_cast<float>(n - 1) * 45 + static_cast<float>(p) * 90;
        const float delay = static_cast<float>(p) * 0.2f;
        engine::Node* icon = _questIcon(quest.code);
        icon->setScale(0.85f);
        icon->setPosition(width + 200, 140);
        _topBar->addChild(icon, 11);
        engine::Label* label = countLabel(quest.left, 30);
        label->setTag(quest.code);
        label->setPosition(width + 200, 84);
        _topBar->addChild(label, 11);
        // The label already shows this number, so the first count-down has to start from it. Quest
        // slots are numbered from 0 in _render, beside the named slots for the moves and the
        // special stock.
        _render[p] = quest.left;
        _questLabels.push_back(label);
        // Icon and count share x and delay and differ in height. _addScient relies on the gap of
        // 140 - 84 = 56 to find the icon from its label.
        for (auto [node, y] :
             {std::pair{icon, 140.0f}, std::pair{static_cast<engine::Node*>(label), 84.0f}}) {
            const engine::Vec2 place(x, y);
            node->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay),
                 _comfort.motion().arrive(
                     *node, place, 0.4f,
                     engine::EaseBackOut::create(engine::MoveTo::create(0.4f, place)))}));
        }
    }
    _showLevelLabel(true);
    _countLabel(_levelLabel, getRender(kSlotMoves), _mission.movesLeft(), [this](int value) {
        _render[kSlotMoves] = value;
        _levelLabel->setString(std::to_string(value));
    });
}

// The mission is charged now, so its rules see the true count at once; the delay holds back the
// label alone, for instance while a piece is still flying.
void GameScene::_subQuestWithDelay(int code, float delay, int count) {
    _mission.subQuest(code, count);
    _after(delay, [this, code] { _updateQuest(code); });
}

// Reads the count as it stands when called, so several delayed updates of one code agree on the
// latest number instead of each subtracting its own part.
void GameScene::_updateQuest(int code) {
    const std::vector<MissionQuest>& quests = _mission.quests();
    // Before _createQuestShow there are no labels and nothing happens. The loop stops at the first
    // quest with this code.
    for (std::size_t i = 0; i < _questLabels.size() && i < quests.size(); ++i) {
        if (quests[i].code != code) {
            continue;
        }
        const int slot = static_cast<int>(i);
        engine::Label* label = _questLabels[i];
        _countLabel(label, getRender(slot), quests[i].left, [this, slot, label](int value) {
            _render[slot] = value;
            label->setString(std::to_string(value));
        });
        return;
    }
}

void GameScene::_addScient(engine::Node* piece, float) {
    // Nodes that are not board pieces are left alone, neither moved nor recycled.
    if (!dynamic_cast<JewelItem*>(piece)) {
        return;
    }
    _takeOverPiece(piece, 51);
    engine::Vec2 target;
    const std::vector<MissionQuest>& quests = _mission.quests();
    for (std::size_t i = 0; i < _questLabels.size() && i < quests.size(); ++i) {
        if (quests[i].code == QUEST_SCIENT) {
            // 56 above the count is the icon's centre in the bar. The point is then carried from
            // the top bar's space into the background's.
            const engine::Vec2 icon = _questLabels[i]->getPosition() + engine::Vec2(0, 56);
            target = _background->convertToNodeSpace(_topBar->convertToWorldSpace(icon));
            break;
        }
    }
    const float height = _boxSizeOnScreen().height;
    // With reduced motion the scient fades where it stands while its count goes down.
    const ScreenMotion motion = _comfort.motion();
    // 0.8 s of flight and 0.2 s of fading, then the piece is recycled, so nothing may hold on to
    // it after that.
    piece->runAction(engine::Sequence::create(
        {motion.leave(0.8f, engine::JumpTo::create(0.8f, target, height, 1)),
         engine::FadeOut::create(0.2f),
         engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); })}));
    // Runs beside the flight for the same full second: up to 3, down to 1.5, and at last 0.85, the
    // scale of the bar's icons.
    piece->runAction(
        motion.only(1, engine::Sequence::create({engine::ScaleTo::create(0.4f, 3),
                                                 engine::ScaleTo::create(0.4f, 1.5f),
                                                 engine::ScaleTo::create(0.2f, 0.85f)})));
}
