/*
 * Lays pages side by side in a scroll view and settles on one of them after a drag. Changes to the
 * page list or the view's size end in layoutPages(), which places the pages, updates the indicator
 * and puts the offset back on the current page. Moves asked for by code or by a drag go through
 * scrollToPage(). Both paths set the index in setCurrent(), which keeps the indicator in step and
 * reports changes.
 */
#include "engine/scene/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/PageIndicator.h"

namespace engine {
namespace {

// A flick faster than this turns a page however short it was.
constexpr float kFlickSpeed = 300.0f;
constexpr float kIndicatorHeight = 25.0f;

}  // namespace

PageView* PageView::create() {
    return makeAutoreleased<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    setDirection(Direction::Horizontal);
    setScrollBarEnabled(false);
    setBounceEnabled(true);
    setInertiaScrollEnabled(false);
    _indicator = PageIndicator::create();
    _indicator->setVisible(false);
    addDecoration(_indicator, 2);
    return true;
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    // The default place follows the view's size only until setIndicatorPosition() is called. The
    // indicator is null until init() has made it.
    if (_indicator && !_indicatorPlaced) {
        _indicator->setPosition(size.width / 2, kIndicatorHeight);
    }
    layoutPages();
}

void PageView::addPage(Node* page) {
    insertPage(page, static_cast<int>(_pages.size()));
}

void PageView::insertPage(Node* page, int index) {
    // A page already in the list is ignored, so no page can hold two slots.
    if (!page || std::find(_pages.begin(), _pages.end(), page) != _pages.end()) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(_pages.size()));
    ScrollView::addChild(page);
    _pages.insert(_pages.begin() + index, page);
    layoutPages();
}

void PageView::removePage(Node* page) {
    auto it = std::find(_pages.begin(), _pages.end(), page);
    if (it == _pages.end()) {
        return;
    }
    // The list holds plain pointers, so the entry goes before the container lets go of the page.
    _pages.erase(it);
    ScrollView::removeChild(page, true);
    layoutPages();
}

void PageView::removePageAtIndex(int index) {
    if (Node* page = getPage(index)) {
        removePage(page);
    }
}

void PageView::removeAllPages() {
    // Working from a copy lets the list be empty while the pages are removed, and the layout runs
    // once instead of once per page.
    auto pages = _pages;
    _pages.clear();
    for (Node* page : pages) {
        ScrollView::removeChild(page, true);
    }
    layoutPages();
}

Node* PageView::getPage(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < _pages.size()
               ? _pages[static_cast<std::size_t>(index)]
               : nullptr;
}

void PageView::layoutPages() {
    if (!_indicator) {
        return;  // still being built
    }
    const Size& window = getContentSize();
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        _pages[i]->setContentSize(window);
        _pages[i]->setPosition(window.width * static_cast<float>(i), 0);
    }
    // At least one page wide, so an empty view still has a container of its own size.
    setInnerContainerSize(Size(
        window.width * static_cast<float>(std::max<std::size_t>(1, _pages.size())), window.height));
    _indicator->setPageCount(static_cast<int>(_pages.size()));
    stopMotion();
    // Removing the last of three pages while index 2 is current makes it 1 and fires the callback.
    // The offset below reads _current again, so it also honours a page chosen inside that
    // callback.
    setCurrent(std::clamp(_current, 0, std::max(0, static_cast<int>(_pages.size()) - 1)));
    setOffset(-window.width * static_cast<float>(_current));
}

void PageView::setCurrent(int index) {
    bool changed = index != _current;
    // Stored before the callback runs, so getCurrentPageIndex() already gives the new page there.
    _current = index;
    _indicator->setSelectedIndex(index);
    if (changed && _onPageChanged) {
        _onPageChanged(this);
    }
}

void PageView::scrollToPage(int index, float seconds) {
    if (_pages.empty()) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(_pages.size()) - 1);
    // The index changes and the callback fires as the glide starts, not when it arrives.
    setCurrent(index);
    // Offsets run negative: page 2 of a view 800 wide sits at -1600.
    startMoveTo(-getContentSize().width * static_cast<float>(index), seconds);
}

void PageView::setCurrentPageIndex(int index) {
    scrollToPage(index, 0);
}

void PageView::onDragEnded(float velocity) {
    float width = getContentSize().width;
    if (_pages.empty() || width <= 0) {
        return;
    }
    // The page whose left edge is nearest the view's, unless a flick asks for the next one.
    float shown = -offset() / width;
    int target = static_cast<int>(std::lround(shown));
    if (std::fabs(velocity) > kFlickSpeed) {
        // Dragged from page 1 to 1.2, a flick with negative velocity gives floor(1.2) + 1 = 2, and
        // one with positive velocity gives ceil(1.2) - 1 = 1, back where it began.
        target = velocity < 0 ? static_cast<int>(std::floor(shown)) + 1
                              : static_cast<int>(std::ceil(shown)) - 1;
        // A flick turns one page at most. The result may be -1 or past the end; scrollToPage()
        // clamps it to the pages there are.
        target = std::clamp(target, _current - 1, _current + 1);
    }
    scrollToPage(target);
}

void PageView::setIndicatorEnabled(bool enabled) {
    _indicator->setVisible(enabled);
}

bool PageView::isIndicatorEnabled() const {
    return _indicator->isVisible();
}

void PageView::setIndicatorPosition(const Vec2& position) {
    _indicatorPlaced = true;
    _indicator->setPosition(position);
}

void PageView::setIndicatorIndexNodesTexture(const std::string& picture) {
    _indicator->setDotPicture(picture);
}

void PageView::setIndicatorIndexNodesColor(const Color3B& color) {
    _indicator->setNormalColor(color);
}

void PageView::setIndicatorSelectedIndexColor(const Color3B& color) {
    _indicator->setSelectedColor(color);
}

void PageView::setIndicatorSpaceBetweenIndexNodes(float spacing) {
    _indicator->setSpacing(spacing);
}

}  // namespace engine
