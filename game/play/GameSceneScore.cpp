// Points: the score and its count-up, the level-ups of the classic and time modes, and the
// praise words a big move earns.
#include <cmath>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelGame.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/play/GameLinks.h"
#include "game/play/GameScene.h"

namespace {

// Turns points into everything they cause: the score label's count-up, the score quest, level-ups
// in the classic and time modes, and praise for a big move. _addScore is the way in, and its order
// matters, since the level checks expect the total without the new points while the praise check
// expects the move's sum with them. Thresholds come from the mode's settings under numbered keys,
// and 0 switches a step off. _actionGameType clears the move's sum and praise step when the state
// becomes 1, so praise is earned afresh from there.
struct Praise {
    const char* picture;
    const char* voice;
};
// In rising order: praise step n uses entry n - 1, and _showPraise picks the entrance by the same
// step number.
constexpr Praise kPraise[] = {
    {"text/text_cool.png", "sound/snd_voice_cool.mp3"},
    {"text/text_great.png", "sound/snd_voice_great.mp3"},
    {"text/text_excellence.png", "sound/snd_voice_excellence.mp3"},
    {"text/text_perfect.png", "sound/snd_voice_perfect.mp3"},
};
// Must equal the number of entries in kPraise, as it is the bound that keeps the index in
// _checkLevelEffect inside the table.
constexpr int kPraiseSteps = 4;

// Puts the number in place of the first %d: "level_%d_effect_score" with 2 gives
// "level_2_effect_score". The format must contain %d, or replace throws because find returned
// npos.
std::string numbered(const char* format, int number) {
    std::string key = format;
    key.replace(key.find("%d"), 2, std::to_string(number));
    return key;
}

// Has to be the last step of a sequence, because the node is handed back and should not be
// animated afterwards.
engine::FiniteTimeAction* recycleSelf() {
    return engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); });
}

// A praise word on the background over the board box's centre.
WSprite* praiseWord(engine::Node* background, const char* picture, const engine::Vec2& centre) {
    auto* sprite = WSprite::create(picture);
    background->addChild(sprite, 99);
    sprite->setPosition(centre);
    return sprite;
}

// The word's own entrance, then the stay and fade every word shares.
void enterStayAndFade(engine::Node* word, std::vector<engine::FiniteTimeAction*> steps) {
    // The list was passed by value, so these steps go onto a copy. They add 0.8 s to the entrance,
    // and the recycling at the end means callers need not keep the word.
    steps.push_back(engine::DelayTime::create(0.6f));
    steps.push_back(engine::FadeOut::create(0.2f));
    steps.push_back(recycleSelf());
    word->runAction(engine::Sequence::create(steps));
}

// With reduced motion every word fades in where it stands, stays and fades as the others do.
void praiseStill(engine::Node* background, const char* picture, const engine::Vec2& centre) {
    WSprite* word = praiseWord(background, picture, centre);
    word->setOpacity(0);
    enterStayAndFade(word, {engine::FadeIn::create(0.2f)});
}

void praiseCool(engine::Node* background, const char* picture, const engine::Vec2& centre) {
    WSprite* cool = praiseWord(background, picture, centre);
    // Starts 50 below the centre and clear, then rises into place while it fades in.
    cool->setPosition(centre - engine::Vec2(0, 50));
    cool->setOpacity(0);
    enterStayAndFade(cool, {engine::Spawn::create({engine::MoveTo::create(0.2f, centre),
                                                   engine::FadeIn::create(0.2f)})});
}

void praiseGreat(engine::Node* background, const char* picture, const engine::Vec2& centre) {
    WSprite* great = praiseWord(background, picture, centre);
    // The anchor is at the bottom so that the word squashes and stretches from its base. Lowering
    // it by half its height puts its middle on the centre once the scale is back to 1.
    great->setAnchorPoint(engine::Vec2(0.5f, 0));
    great->setPosition(centre - engine::Vec2(0, great->getContentSize().height / 2));
    great->setScale(1.5f, 0.1f);
    // Wide and flat, then tall and narrow, then normal, 0.2 s in all.
    enterStayAndFade(
        great, {engine::ScaleTo::create(0.08f, 1.5f, 1.2f), engine::ScaleTo::create(0.06f, 0.7f, 2),
                engine::ScaleTo::create(0.06f, 1, 1)});
}

void praiseExcellence(engine::Node* background, const char* picture, const engine::Vec2& centre) {
    WSprite* first = praiseWord(background, picture, centre);
    first->setScale(3);
    first->setOpacity(0);
    enterStayAndFade(
        first,
        {engine::Spawn::create({engine::ScaleTo::create(0.2f, 1), engine::FadeIn::create(0.2f)})});
    // A second copy stays clear until the first has landed at 0.2 s, appears at once through a
    // fade of length 0, then swells and fades. It recycles itself, as it does not go through the
    // shared ending.
    WSprite* echo = praiseWord(background, picture, centre);
    echo->setOpacity(0);
    echo->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.2f), engine::FadeTo::create(0, 255),
                                  engine::Spawn::create({engine::ScaleTo::create(0.4f, 1.3f),
                                                         engine::FadeOut::create(0.4f)}),
                                  recycleSelf()}));
}

// Two trains of five copies sweep in from either side and meet in the middle.
void praisePerfect(engine::Node* background, const char* picture, const engine::Vec2& centre,
                   float width) {
    for (int train = 0; train < 2; ++train) {
        // Train 0 comes from the right, 100 below the centre; train 1 comes from the left, 100
        // above it.
        const float dy = train == 0 ? -100 : 100;
        const engine::Vec2 start(train == 0 ? width + 100 : -100, centre.y + dy);
        for (int k = 0; k < 5; ++k) {
            const int z = 99 - k;
            auto* copy = WSprite::create(picture);
            // Gives a fading tail. The front copy has z = 99, and 99 * 30 + 101 = 3071 leaves 255
            // after the modulo; the next ones get 225, 195, 165 and 135. The numbers depend on z,
            // so changing the 99 changes the opacities.
            copy->setOpacity(static_cast<std::uint8_t>((z * 30 + 101) % 256));
            copy->setPosition(start);
            background->addChild(copy, z);
            // Each copy starts 1/15 s after the one in front, gathers on its own line, waits 0.6
            // s, then moves to the shared centre and fades. The last copy is done after about 2.3
            // s.
            copy->runAction(engine::Sequence::create({
                engine::DelayTime::create(static_cast<float>(k) / 15),
                engine::EaseBackOut::create(
                    engine::MoveTo::create(0.4f, engine::Vec2(centre.x, centre.y + dy))),
                engine::DelayTime::create(0.6f),
                engine::EaseBackIn::create(engine::MoveTo::create(0.4f, centre)),
                engine::FadeOut::create(0.6f),
                recycleSelf(),
            }));
        }
    }
}

}  // namespace

// Looks up a numbered key in the current mode's settings; the callers treat a result of 0 as no
// such step.
int GameScene::_setting(const char* format, int number) const {
    return _modeConfig.getSetting(numbered(format, number));
}

void GameScene::_addScore(int points) {
    // The sum for the current move, kept apart from the total because praise is judged on it.
    _movePoints += points;
    // Ends a count still running, so that it cannot write over the new one.
    _scoreLabel->stopActionByTag(kTagCount);
    _subQuestWithDelay(10, 0, points);
    // Both level checks add the points themselves, so they must run before _totalScore grows or
    // the points would count twice.
    if (_mode() == GameMode::Classic) {
        _levelUpClassic(points);
    } else if (_mode() == GameMode::Time && !_board->getEndGamed()) {
        _levelUpTime(points);
    }
    _stats.add(GameTallies::kScore, points);
    _totalScore += points;
    // Goes on from the number on screen. If the label shows 130 on its way to 200 and 50 more
    // arrive, it counts from 130 to 250 without a jump.
    _countStart = _shownScore;
    _countLabel(_scoreLabel, _countStart, _totalScore, [this](int value) {
        _shownScore = value;
        const std::string text = std::to_string(value);
        _scoreLabel->setString(text);
        // The record's label starts to follow once the shown score passes it. _highScore keeps its
        // old value here.
        if (_highScore < _shownScore) {
            _highScoreLabel->setString(text);
        }
    });
    _checkLevelEffect();
}

// Goes up when the total reaches the threshold, one level at most per call. The new kind of piece
// comes from the key of the level being left, not the one entered.
void GameScene::_levelUpClassic(int points) {
    const int level = _level();
    const int threshold = _setting("score_up_level_%d", level);
    if (threshold != 0 && _totalScore + points >= threshold) {
        GameDefine::getInstance()->setLevelGame(level + 1);
        _board->unlockType(_setting("unlock_level_%d", level));
    }
}

void GameScene::_levelUpTime(int points) {
    const int level = _level();
    const int threshold = _setting("score_level_%d", level);
    // No level-up without a threshold, at the top level, or while the total is not yet above the
    // threshold; with 1000 set, 1000 stays and 1001 goes up.
    if (threshold == 0 || level == _modeConfig.getSetting("max_level") ||
        _totalScore + points <= threshold) {
        return;
    }
    _playSound("sound/snd_level_up.mp3", 0);
    GameDefine::getInstance()->setLevelGame(level + 1);
    _levelLabel->setString(std::to_string(level + 1));
    // The label sits on the top bar, which already carries the top scale.
    _levelLabel->stopAllActions();
    _levelLabel->runAction(_comfort.motion().only(
        0.6f,
        engine::Sequence::create({engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, 2)),
                                  engine::DelayTime::create(0.2f),
                                  engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1))})));
    // On the gentler clock the refill is the longer allowance (the clock caps what it holds).
    const int seconds = static_cast<int>(std::ceil(_clockAllowance(level + 1)));
    if (seconds > 0) {
        _playTime(seconds);
    }
}

// Moves up by one step per call, so a single award that passes two thresholds brings the first
// word now, and the second waits for the next points. Each word can come once until
// _actionGameType resets the step.
void GameScene::_checkLevelEffect() {
    const int reached = _praiseLevel;
    if (reached >= kPraiseSteps) {
        return;
    }
    const int threshold = _setting("level_%d_effect_score", reached + 1);
    if (threshold == 0 || _movePoints < threshold) {
        return;
    }
    _praiseLevel = reached + 1;
    _showPraise(_praiseLevel);
    _playSound(kPraise[_praiseLevel - 1].voice, 0);
}

// Behind the game's cover: the sounds only this mode plays are decoded now rather than in a
// frame of play (the loading screen decodes what every game plays), and the praise words are
// held, as the longest are large enough to be let go when a game opens.
void GameScene::_prepareAheadOfPlay() {
    static constexpr const char* kTimeSounds[] = {
        "sound/snd_level_up.mp3", "sound/snd_effect_clock.mp3", "sound/snd_clock_activated.mp3"};
    static constexpr const char* kHuntSounds[] = {
        "sound/snd_flying_fire.mp3", "sound/snd_fire_disapears.mp3", "sound/snd_warning.mp3"};
    const GameMode mode = _mode();
    // This guard is needed because the choice below knows just two lists: without it, every mode
    // but Time would load the hunt's sounds.
    if (mode == GameMode::Time || mode == GameMode::Special) {
        for (const char* sound : mode == GameMode::Time ? kTimeSounds : kHuntSounds) {
            WAudioControl::getInstance()->preloadEffect(sound);
        }
    }
    for (const Praise& praise : kPraise) {
        // Pictures that fail the check are left out, so the list may be shorter than kPraise and
        // its index says nothing about the step.
        if (WSupport::checkTextureCache(praise.picture, false)) {
            _praisePictures.emplace_back(
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(praise.picture));
        }
    }
}

// step runs from 1 to 4, as _checkLevelEffect counts it. Reduced motion replaces all four
// entrances with the same still one.
void GameScene::_showPraise(int step) {
    const char* picture = kPraise[step - 1].picture;
    const engine::Vec2 centre = _boxCentre();
    if (_comfort.reducedMotion()) {
        praiseStill(_background, picture, centre);
        return;
    }
    switch (step) {
        case 1:
            praiseCool(_background, picture, centre);
            break;
        case 2:
            praiseGreat(_background, picture, centre);
            break;
        case 3:
            praiseExcellence(_background, picture, centre);
            break;
        default:
            praisePerfect(_background, picture, centre, getSize().width);
            break;
    }
}

void GameScene::_addSpecial(int count) {
    _stats.add(GameTallies::kSpecial, count);
}

// Every change of state re-arms or disarms the idle hint and applies the cascade speed. State 1
// starts a new move's tally and the wait for the button's glows; state 2 cancels that wait and
// hides them. Other states leave tally and glows alone.
void GameScene::_actionGameType(int state) {
    _armIdleHint(state == 1 && !_endGame);
    _applyCascadeSpeed();
    if (state == 1) {
        _movePoints = 0;
        _praiseLevel = 0;
        // Drops a wait from an earlier state 1, so repeated calls start the time again instead of
        // stacking up.
        _actionNode->stopActionByTag(kTagHighlight);
        const float cooling = static_cast<float>(_cooldownSeconds());
        // The glows come 3 s after the cooldown would end: with 45 s left on the label the wait is
        // 48 s. The time is read once, here, and not followed afterwards.
        auto* wait = engine::Sequence::create(
            {engine::DelayTime::create(cooling + 3), engine::CallFunc::create([this] {
                 for (engine::Sprite* highlight : _highlights) {
                     highlight->setVisible(true);
                 }
             })});
        wait->setTag(kTagHighlight);
        _actionNode->runAction(wait);
    } else if (state == 2) {
        _actionNode->stopActionByTag(kTagHighlight);
        for (engine::Sprite* highlight : _highlights) {
            highlight->setVisible(false);
        }
    }
}
