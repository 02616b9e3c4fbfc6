// ComfortPage: the settings dialog's second page, the comfort and access choices, each a line
// that names it in words with a button showing its value; a press steps the value on and
// saves it at once. The page's back button returns to the volumes.
//
//     auto* page = ComfortPage::create(panel.getContentSize());
//     page->setBackCallback([this] { showPage(0); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/scene/Node.h"

class WButtonSprite;
namespace engine {
class Label;
}

class ComfortPage : public engine::Node {
  public:
    // The lines, top first.
    enum Line { kReducedMotion, kCascadeSpeed, kGentleClock, kIdleHint, kQuestHint, kLineCount };

    static ComfortPage* create(const engine::Size& panel);
    explicit ComfortPage(const engine::Size& panel) : _panel(panel) {}
    bool init() override;

    void setBackCallback(std::function<void()> callback) { _back = std::move(callback); }
    // Shows every value as the settings hold it now.
    void refresh();
    // What a line says and what its button shows, e.g. "CASCADE SPEED", "1.5x".
    static std::string captionOf(Line line);
    static std::string valueOf(Line line);
    // Steps the line's value on to its next choice and saves it.
    static void stepOn(Line line);

    WButtonSprite* getButton(Line line) const { return _buttons[line]; }
    engine::Label* getValueLabel(Line line) const { return _values[line]; }
    WButtonSprite* getBackButton() const { return _backButton; }

  private:
    engine::Size _panel;
    std::function<void()> _back;
    // Children of this node's tree, owned by it.
    std::vector<WButtonSprite*> _buttons;
    std::vector<engine::Label*> _values;
    WButtonSprite* _backButton = nullptr;
};
