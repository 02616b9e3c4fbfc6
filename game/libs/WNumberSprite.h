// WNumberSprite: a number drawn with one picture per digit, centred on the node's position.
//
// The ten digit pictures are named by a printf-style format with one integer ("num_%d.png");
// loading stops at the first digit picture that is missing.
//
//     auto* moves = WNumberSprite::create("number/num_%d.png", 25);
//     moves->setNumber(24);
//     moves->setColor(engine::Color3B(255, 220, 90));
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

class WNumberSprite : public engine::Node {
  public:
    static WNumberSprite* create(const std::string& format, int number);
    bool initWithFormat(const std::string& format, int number);

    void setNumber(int number);
    int getNumber() const { return _number; }
    const std::string& getFormat() const { return _format; }
    void setColor(const engine::Color3B& color) override;
    void setVisible(bool visible) override;

  private:
    void _layout();

    std::string _format;
    int _number = 0;
    bool _shown = false;
    std::array<engine::RefPtr<engine::SpriteFrame>, 10> _digitFrames;
    std::vector<engine::RefPtr<engine::Sprite>> _digits;
};
