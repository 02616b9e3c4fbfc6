// WLabel: the game's text label, taken from the node pool and given back to it.
//
//     auto* score = WLabel::createWithTTF("0", "font/Riffic Free Medium.ttf", 36,
//                                         engine::Size(), engine::TextHAlignment::Center,
//                                         engine::TextVAlignment::Center);
//     panel->addChild(score);
#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "game/libs/WPoolObject.h"

class WLabel : public engine::Label, public WPoolObject {
  public:
    static WLabel* createWithTTF(const std::string& text, const std::string& fontFile,
                                 float fontSize, const engine::Size& dimensions = engine::Size(),
                                 engine::TextHAlignment hAlignment = engine::TextHAlignment::Left,
                                 engine::TextVAlignment vAlignment = engine::TextVAlignment::Top);
    WLabel() = default;
    ~WLabel() override;

    void onEnter() override;
    void onExit() override;

    // The pool's reset of a label given back.
    void _resetPoolContent();
};
