// BoxCredit: the credits dialog, the text of "credit.data" in a scrolling area on a panel.
//
//     TopLayer::getInstance()->setVisibleBoxCredit(true, false);
#pragma once

#include <functional>

#include "engine/base/Size.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

class BoxCredit : public engine::Node {
  public:
    using Callback = std::function<void()>;
    static constexpr const char* kCreditFile = "credit.data";

    static BoxCredit* create();
    bool init() override;

    void setCloseCallback(Callback callback) { _closeCallback = std::move(callback); }
    const Callback& getCloseCallback() const { return _closeCallback; }

    engine::ScrollView* getScrollView() const { return _scroll; }
    engine::Label* getText() const { return _text; }
    // The fade along the bottom edge while more text lies below; nullptr when all of it fits.
    engine::Node* getMoreBelow() const { return _moreBelow; }

  private:
    static constexpr int kFadeSteps = 12;
    static constexpr float kFadeHeight = 60;
    void _addMoreBelow(engine::Node* panel, const engine::Size& area);

    Callback _closeCallback;
    engine::ScrollView* _scroll = nullptr;  // children
    engine::Label* _text = nullptr;
    engine::Node* _moreBelow = nullptr;
};
