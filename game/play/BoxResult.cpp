/*
 * Builds and times the dialog shown when a game ends, in a star form (startShowStar) or a score
 * form (startShowResult). Both first call _showFrame for the glow and the two panels, then add
 * their own contents, then call _showButtons, which needs the lower panel. The opening is a set of
 * delayed actions started together, so the delays in the different methods are points on one
 * timeline and have to be changed together. setTitle, setValue and setStarScore fill in texts and
 * do nothing until the form they belong to has been started.
 */
#include "game/play/BoxResult.h"

#include <initializer_list>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/GameDefine.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/shell/core/BaseScene.h"

namespace {

constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr float kButtonGap = 120;
constexpr const char* kGreenLight = "dialog/light_green.png";
// The order matters: _showFrame takes the glow, the upper panel and the lower panel by index.
constexpr const char* kRedPictures[] = {"dialog/light_red.png", "dialog/red_up.png",
                                        "dialog/red_down.png"};

// Only asks the frame cache and loads nothing, so the test itself costs no decoding.
bool isLoaded(const char* picture) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture) != nullptr;
}

// The delay counts from the moment the action is run. Several of these on one node run side by
// side, not one after another.
engine::FiniteTimeAction* after(float delay, engine::FiniteTimeAction* action) {
    return engine::Sequence::create({engine::DelayTime::create(delay), action});
}

WSprite* transparent(const std::string& picture) {
    auto* sprite = WSprite::create(picture);
    sprite->setOpacity(0);
    return sprite;
}

void playSound(const std::string& file) {
    WAudioControl::getInstance()->playEffectSound(file, false, nullptr);
}

}  // namespace

BoxResult* BoxResult::create() {
    return engine::makeAutoreleased<BoxResult>();
}

// In the score form, 0 and 1 are the caption and value of the first line, 2 and 3 those of the
// second. Null for an index that was not filled, as in the star form.
engine::Label* BoxResult::getLabel(int index) const {
    const auto found = _labels.find(index);
    return found == _labels.end() ? nullptr : found->second;
}

void BoxResult::_showFrame(bool lost) {
    _lost = lost;
    // The glow is the one picture of megabytes the dialog opens with, and a game's end gives
    // no warning: when it is not decoded yet, the dialog waits hidden for a few frames while
    // it is, its own timeline already running, and shows with the glow in its place.
    const bool glowReady = isLoaded(kGreenLight);
    // The sprite is added even while its picture is missing, so that the fade of a lost game has
    // its node; setFrame gives it the picture later.
    auto* greenLight = WSprite::create(glowReady ? kGreenLight : "");
    addChild(greenLight, 1);
    if (!glowReady) {
        BaseScene::askAhead({kGreenLight});
        setVisible(false);
        runAction(after(kGlowWait, engine::CallFunc::create([this, greenLight] {
                            greenLight->setFrame(kGreenLight);
                            setVisible(true);
                        })));
    }
    auto* upper = WSprite::create("dialog/green_up.png");
    upper->setPosition(0, 75);
    addChild(upper, 10);
    auto* lower = WSprite::create("dialog/green_down.png");
    lower->setPosition(0, -85);
    addChild(lower, 9);
    _upperPanel = upper;
    _lowerPanel = lower;
    // Standing still, the panels fade in over half the slide's time, so that a lost game's
    // green is whole when it starts to give way to the red.
    upper->runAction(after(0.5f, _motion.arrive(*upper, upper->getPosition() + engine::Vec2(0, 140),
                                                0.5f, engine::MoveBy::create(1, {0, 140}))));
    // The slides last from 0.5 to 1.5 seconds: the upper panel goes from y 75 to 215, this one
    // from -85 to -195. The contents start to appear at 1.5, when the space between the panels is
    // open.
    lower->runAction(
        after(0.5f, _motion.arrive(*lower, lower->getPosition() + engine::Vec2(0, -110), 0.5f,
                                   engine::MoveBy::create(1, {0, -110}))));
    if (!lost) {
        return;
    }
    // The red of a lost game shows only after a second: its pictures (megabytes decoded) are
    // decoded over the frames before it, not in the frame that opens the dialog.
    BaseScene::askAhead({kRedPictures[0], kRedPictures[1], kRedPictures[2]});
    // The green fades from 1 to 1.5 seconds while the red comes in from 1 to 1.3, so the two
    // overlap and the dialog is not left without a background.
    for (engine::Node* green :
         {static_cast<engine::Node*>(greenLight), static_cast<engine::Node*>(upper),
          static_cast<engine::Node*>(lower)}) {
        green->runAction(after(1, engine::FadeOut::create(0.5f)));
    }
    // The red sprites are created inside the callback because creating them now would need their
    // pictures at once and undo the decoding ahead. The panels are still sliding at this point, so
    // the red ones become their children, centred at half the content size, and move along with
    // them.
    runAction(after(1, engine::CallFunc::create([this, upper, lower] {
                        auto* redLight = transparent(kRedPictures[0]);
                        addChild(redLight, 2);
                        auto* redUpper = transparent(kRedPictures[1]);
                        redUpper->setPosition(upper->getContentSize().width / 2,
                                              upper->getContentSize().height / 2);
                        upper->addChild(redUpper);
                        auto* redLower = transparent(kRedPictures[2]);
                        redLower->setPosition(lower->getContentSize().width / 2,
                                              lower->getContentSize().height / 2);
                        lower->addChild(redLower);
                        for (engine::Node* red : {static_cast<engine::Node*>(redLight),
                                                  static_cast<engine::Node*>(redUpper),
                                                  static_cast<engine::Node*>(redLower)}) {
                            red->runAction(engine::FadeIn::create(0.3f));
                        }
                    })));
    // The tilt waits for 1.5 seconds, the end of the slide, and turns everything attached to the
    // upper panel, the title included.
    upper->runAction(after(
        1.5f, _motion.only(0.3f, engine::EaseBackIn::create(engine::RotateBy::create(0.3f, -5)))));
}

// A lost game shows neither holders nor stars, whatever the count. A count of 0 or less leaves
// three empty holders, and one above 3 shows three stars.
void BoxResult::startShowStar(bool lost, int stars) {
    _showFrame(lost);
    _starLayout = true;
    if (!lost) {
        struct Holder {
            float x, y, scale;
        };
        // Star 1 sits on the left, 2 in the centre, 3 on the right.
        const Holder holders[] = {{-100.8f, 19.2f, 1.2f}, {0, -10, 1.8f}, {100.8f, 19.2f, 1.2f}};
        // The stars start 0.15 seconds apart and take 0.3 each, so the third is done at 2.1
        // seconds, when the first button begins to appear.
        const float delays[] = {1.5f, 1.65f, 1.8f};
        for (int i = 0; i < 3; ++i) {
            const Holder& holder = holders[i];
            auto* place = transparent("item/item_star_bg_big.png");
            place->setPosition(holder.x, holder.y);
            place->setScale(holder.scale);
            addChild(place, 20);
            place->runAction(after(1.5f, engine::FadeIn::create(0.3f)));
            // With 2 stars, the holder on the right has been placed by now and stays empty.
            if (i >= stars) {
                continue;
            }
            auto* star = transparent("item/item_star_big.png");
            star->setPosition(holder.x, holder.y);
            // The star starts at three times its final size and ends at the holder's scale: the
            // middle one goes from 5.4 to 1.8.
            star->setScale(3 * holder.scale);
            addChild(star, 20);
            _stars.push_back(star);
            // The sound is spawned with the fade, so it is heard once per star, as that star
            // begins to appear.
            star->runAction(
                after(delays[i], engine::Spawn::create({_motion.fadeInTo(*star, holder.scale, 0.3f),
                                                        engine::CallFunc::create([] {
                                                            playSound("sound/snd_stars_appear.mp3");
                                                        })})));
        }
    }
    // The buttons start at 2.1, 2.3 and 2.5 seconds and take 0.3 each, so 2.8 is when the last one
    // is fully shown. A change to the first delay needs the same change here.
    _showButtons(lost, 2.1f, 2.8f, true);
}

// The captions and zeros set here are placeholders that setValue can replace at any time
// afterwards, even before they have faded in.
void BoxResult::startShowResult(bool lost) {
    _showFrame(lost);
    struct Line {
        const char* box;
        float y;
        int z;
        const char* caption;
        float delay;
    };
    // The second line starts 0.2 seconds after the first and is done at 2.0, when the first button
    // starts.
    const Line lines[] = {{"dialog/box_ssmall1.png", 50, 20, "SCORE:", 1.5f},
                          {"dialog/box_ssmall2.png", -45, 19, "HIGH:", 1.7f}};
    int index = 0;
    for (const Line& line : lines) {
        auto* box = transparent(line.box);
        box->setPosition(0, line.y);
        box->setScale(2);
        addChild(box, line.z);
        const engine::Size size = box->getContentSize();
        auto* caption = WLabel::createWithTTF(line.caption, kFont, 34);
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        caption->setPosition(20, size.height / 2);
        caption->setTextColor(engine::Color4B(255, 186, 21, 255));
        // Anchored at its right edge, the number grows to the left as it gets longer and keeps its
        // 20 points from the border.
        auto* value = WLabel::createWithTTF("0", kFont, 34);
        value->setAnchorPoint(engine::Vec2(1, 0.5f));
        value->setPosition(size.width - 20, size.height / 2);
        for (engine::Label* label :
             {static_cast<engine::Label*>(caption), static_cast<engine::Label*>(value)}) {
            label->setOpacity(0);
            box->addChild(label, label == value ? 5 : 0);
            label->runAction(after(line.delay, engine::FadeIn::create(0.3f)));
        }
        // Caption first, then value: setValue computes its indices from this order.
        _labels[index++] = caption;
        _labels[index++] = value;
        box->runAction(after(line.delay, _motion.fadeInTo(*box, 1, 0.3f)));
    }
    _showButtons(lost, 2.0f, 2.7f, false);
}

void BoxResult::setValue(int line, const std::string& caption, int value) {
    if (line != 1 && line != 2) {
        return;
    }
    engine::Label* captionLabel = getLabel(2 * (line - 1));
    engine::Label* valueLabel = getLabel(2 * (line - 1) + 1);
    if (!captionLabel || !valueLabel) {
        return;
    }
    captionLabel->setString(caption);
    valueLabel->setString(WSupport::groupDigits(value));
}

// Works only after startShowStar for a won game. The first call creates the label and later calls
// just change its text. The label's delay counts from that first call, so it fits the timeline
// only when made right after the dialog starts.
void BoxResult::setStarScore(int score) {
    if (!_starLayout || _lost) {
        return;
    }
    if (!_starScore) {
        // In the gap between the big star and the lower panel, once the last star has landed.
        _starScore =
            WLabel::createWithTTF("", kFont, 30, engine::Size(), engine::TextHAlignment::Center,
                                  engine::TextVAlignment::Center);
        _starScore->setTextColor(engine::Color4B(255, 186, 21, 255));
        _starScore->enableOutline(engine::Color4B(40, 40, 60, 255), 3);
        _starScore->setPosition(0, -98);
        _starScore->setOpacity(0);
        addChild(_starScore, 21);
        _starScore->runAction(after(2.0f, engine::FadeIn::create(0.3f)));
    }
    _starScore->setString("SCORE " + WSupport::groupDigits(score));
}

// Needs the upper panel, so one of the start methods has to run first. Both labels are made
// together on the first call, which is why testing the headline covers the other one too, here and
// in getTitle.
void BoxResult::setTitle(const std::string& headline, const std::string& line) {
    if (!_upperPanel) {
        return;
    }
    const engine::Size size = _upperPanel->getContentSize();
    if (!_headline) {
        // On the upper panel, so they rise and tilt with it; they come as the panel settles.
        _headline =
            WLabel::createWithTTF("", kFont, 60, engine::Size(), engine::TextHAlignment::Center,
                                  engine::TextVAlignment::Center);
        _headline->enableOutline(engine::Color4B(40, 40, 60, 255), 3);
        // Positions are within the panel: the headline at 60 percent of its height, the smaller
        // line at 32 percent.
        _headline->setPosition(size.width / 2, size.height * 0.6f);
        _titleLine =
            WLabel::createWithTTF("", kFont, 34, engine::Size(), engine::TextHAlignment::Center,
                                  engine::TextVAlignment::Center);
        _titleLine->setTextColor(engine::Color4B(255, 186, 21, 255));
        _titleLine->enableOutline(engine::Color4B(40, 40, 60, 255), 2);
        _titleLine->setPosition(size.width / 2, size.height * 0.32f);
        for (engine::Label* label : {_headline, _titleLine}) {
            label->setOpacity(0);
            _upperPanel->addChild(label, 5);
            label->runAction(after(1.5f, engine::FadeIn::create(0.3f)));
        }
    }
    _headline->setString(headline);
    _titleLine->setString(line);
}

std::string BoxResult::getTitle() const {
    return _headline ? _headline->getString() + " " + _titleLine->getString() : "";
}

void BoxResult::_showButtons(bool lost, float firstDelay, float touchableAt, bool starLayout) {
    struct Choice {
        const char* picture;
        // A pointer to the member, not a copy of the callback: it is read at the tap, so a
        // callback may be set after the dialog has started, and one left empty does nothing.
        std::function<void()> BoxResult::*hook;
    };
    const Choice won[] = {{"button/btn_next_level.png", &BoxResult::callbackNextLevel},
                          {"button/btn_replay.png", &BoxResult::callbackReplay},
                          {"button/btn_menu.png", &BoxResult::callbackMenu}};
    const Choice lose[] = {{"button/btn_replay_green.png", &BoxResult::callbackReplay},
                           {"button/btn_leaderboard.png", &BoxResult::callbackLeaderboard},
                           {"button/btn_menu.png", &BoxResult::callbackMenu}};
    const Choice* choices = lost ? lose : won;
    const engine::Size panel = _lowerPanel->getContentSize();
    // The first choice sits in the centre, the second to its left and the third to its right.
    const float offsets[] = {0, -kButtonGap, kButtonGap};
    for (int i = 0; i < 3; ++i) {
        auto* button = WButtonSprite::create(choices[i].picture, "");
        button->setEffect(WButtonSprite::kEffectTint, 1.0f);
        button->setPosition(panel.width / 2 + offsets[i], panel.height / 2 - 20);
        button->setScale(2);
        button->setOpacity(0);
        // Touch stays off until the shared action below, so a tap during the opening cannot choose
        // a button that is still fading in.
        button->enableTouch(false);
        button->registerTouch();
        // Copied out because the arrays of choices are gone once this method returns, long before
        // a tap.
        const auto hook = choices[i].hook;
        button->setOnTouchFunc([this, hook] {
            if (this->*hook) {
                (this->*hook)();
            }
        });
        _lowerPanel->addChild(button, 5);
        _buttons.push_back(button);
        button->runAction(
            after(firstDelay + 0.2f * static_cast<float>(i), _motion.fadeInTo(*button, 1, 0.3f)));
    }
    // One action on the dialog switches all three buttons on together and plays the end sound at
    // the same moment.
    runAction(after(touchableAt, engine::CallFunc::create([this, starLayout] {
                        for (WButtonSprite* button : _buttons) {
                            button->enableTouch(true);
                        }
                        _playEndSound(starLayout);
                    })));
}

// Has no effect until the buttons take touches, so the back key cannot leave during the opening.
// It calls the callback directly, without a tap on the button.
void BoxResult::pressBack() {
    // The menu button is the last of the three in both forms.
    if (!_buttons.empty() && _buttons.back()->isTouchEnabled() && callbackMenu) {
        callbackMenu();
    }
}

// A win sounds the same in both forms. A loss sounds different in the star form and the score
// form, and a time mode loss in the score form plays nothing here.
void BoxResult::_playEndSound(bool starLayout) {
    if (!_lost) {
        playSound("sound/snd_winner.mp3");
    } else if (starLayout) {
        playSound("sound/snd_you_lose.mp3");
    } else if (GameDefine::getInstance()->getMode() != GameMode::Time) {
        // The time mode's game already ended with its own sound.
        playSound("sound/snd_game_over.mp3");
    }
}
