// BoxCredit: the credits dialog, the text of "credit.data" in a scrolling area on a panel.
//
//     TopLayer::getInstance()->setVisibleBoxCredit(true, false);
#pragma once

#include <functional>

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

  private:
    Callback _closeCallback;
    engine::ScrollView* _scroll = nullptr;  // children
    engine::Label* _text = nullptr;
};
