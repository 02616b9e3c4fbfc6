/*
 * Builds a score plate from sprites and a bitmap-font label, and animates its number. _score is
 * the true score and changes at once; _shown is the number drawn, which setScore() moves towards
 * it with a tagged CountAction. Changes to the label after init() go through _show(), so the next
 * count knows where to start.
 */
#include "app/desktop/PreviewScore.h"

#include <functional>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "game/libs/WSprite.h"

namespace tessaro::desktop {
namespace {

// Calls back with the progress of its duration, 0 to 1, on every step.
class CountAction : public engine::ActionInterval {
  public:
    static CountAction* create(float duration, std::function<void(float)> onProgress) {
        auto* action = engine::makeAutoreleased<CountAction>();
        action->initWithDuration(duration);
        action->_onProgress = std::move(onProgress);
        return action;
    }
    void update(float t) override {
        if (_target && _onProgress) {
            _onProgress(t);
        }
    }

  private:
    std::function<void(float)> _onProgress;
};

}  // namespace

PreviewScore* PreviewScore::create() {
    auto* score = engine::makeAutoreleased<PreviewScore>();
    score->init();
    return score;
}

bool PreviewScore::init() {
    Node::init();
    auto* plate = WSprite::create("ingame/score_blue.png");
    addChild(plate);
    auto* title = WSprite::create("text/text_yourscore.png");
    title->setPosition(0, 30);
    addChild(title, 1);
    auto* strip = WSprite::create("ingame/score_metal.png");
    strip->setPosition(0, -22);
    addChild(strip, 1);
    _number =
        engine::Label::createWithBMFont("number/font_1.fnt", "0", engine::TextHAlignment::Center);
    _number->setPosition(0, -22);
    _number->setScale(0.7f);
    addChild(_number, 2);
    return true;
}

void PreviewScore::setScore(int score) {
    // The old count stops first, so that two never write the label in turn, and the new one starts
    // from _shown. With 60 on show and a new score of 200, t = 0.5 shows 60 + 70 = 130.
    stopActionByTag(kCountTag);
    _score = score;
    const int from = _shown;
    runTaggedAction(kCountTag, CountAction::create(kCountSeconds, [this, from](float t) {
                        _show(from + static_cast<int>(static_cast<float>(_score - from) * t));
                    }));
}

void PreviewScore::reset() {
    // A count left running would overwrite the zero on its next step.
    stopActionByTag(kCountTag);
    _score = 0;
    _show(0);
}

void PreviewScore::_show(int number) {
    _shown = number;
    _number->setString(std::to_string(number));
}

}  // namespace tessaro::desktop
