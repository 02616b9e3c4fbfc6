// BoxHelp: the help dialog, picture pages stacked at its centre that the player turns with the
// arrow buttons or a swipe. The pages are "dialog/help1.png", "dialog/help2.png", ... as many as
// the content ships (three when none is found). A turn lifts the new page, slides it out sideways,
// brings it to the front and slides it back; the dialog then rests a second before the next turn.
//
//     TopLayer::getInstance()->setVisibleBoxHelp(true, false);
//     auto* help = static_cast<BoxHelp*>(host->getDialog(TopLayer::Dialog::Help));
//     help->setCloseCallback([] { /* back to the pause dialog */ });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListener;
}
class WSprite;

class BoxHelp : public engine::Node {
  public:
    using Callback = std::function<void()>;
    static constexpr int kDefaultPageCount = 3;
    static constexpr int kDirectionNext = 0;
    static constexpr int kDirectionPrevious = 1;
    static constexpr float kSwipeSquared = 1000;
    static constexpr float kRestSeconds = 1.0f;

    static BoxHelp* create();
    bool init() override;
    void onExit() override;

    void setCloseCallback(Callback callback) { _closeCallback = std::move(callback); }
    const Callback& getCloseCallback() const { return _closeCallback; }
    // Turns to the next page (0) or the previous one (1), unless hidden or still turning.
    void moveTo(int direction);
    // Shows help picture `number` (1 is the first) at once, as if turned to; a number the
    // content does not hold is ignored. Help opened from a mission starts at the page of what
    // the mission introduces.
    void openAtPicture(int number);
    // Calls the close callback, as the back button does.
    void close();

    // Index i shows picture (count - i); the dialog opens on picture 1, the last index.
    int getCurrentPage() const { return _current; }
    int getPageCount() const { return static_cast<int>(_pages.size()); }
    WSprite* getPage(int index) const { return _pages[static_cast<std::size_t>(index)]; }
    // How many help pictures the content holds, counting until the first one missing.
    static int countPages();
    bool isBusy() const { return getNumberOfRunningActions() > 0; }

  private:
    bool _acceptsTouch() const;
    // Asks for the pictures of the pages either side of the one on show, decoded over the
    // frames while it is read, so that a turn finds its picture ready.
    void _decodeNeighbours();

    Callback _closeCallback;
    int _current = 0;
    std::vector<WSprite*> _pages;  // children
    std::vector<std::string> _pictures;
    engine::Vec2 _touchBegan;
    engine::RefPtr<engine::EventListener> _swipes;
};
