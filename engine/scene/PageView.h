// PageView: horizontal pages, each as wide as the view, that the player swipes between; on
// release the view settles on a page (the nearest one, or the next one in the direction of a
// flick). A page indicator under the pages shows which is current.
//
//     auto* pages = engine::PageView::create();
//     pages->setContentSize(engine::Size(800, 700));
//     pages->addPage(firstPage);
//     pages->addPage(secondPage);
//     pages->setIndicatorEnabled(true);
//     pages->setIndicatorIndexNodesTexture("item/item_star_small1.png");
//     pages->setCurrentPageIndex(1);  // at once; scrollToPage(1) glides there
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ScrollView.h"

namespace engine {

class PageIndicator;

class PageView : public ScrollView {
  public:
    static constexpr float kTurnTime = 0.3f;

    static PageView* create();
    bool init() override;

    void setContentSize(const Size& size) override;

    // Pages are laid side by side and sized to the view.
    void addPage(Node* page);
    void insertPage(Node* page, int index);
    void removePage(Node* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const std::vector<Node*>& getPages() const { return _pages; }
    Node* getPage(int index) const;

    // Glides to a page (clamped to those there are).
    void scrollToPage(int index, float seconds = kTurnTime);
    void setCurrentPageIndex(int index);
    int getCurrentPageIndex() const { return _current; }

    void setIndicatorEnabled(bool enabled);
    bool isIndicatorEnabled() const;
    // Where the row of dots is centred, in the view's space; by default 25 above its bottom.
    void setIndicatorPosition(const Vec2& position);
    void setIndicatorIndexNodesTexture(const std::string& picture);
    void setIndicatorIndexNodesColor(const Color3B& color);
    void setIndicatorSelectedIndexColor(const Color3B& color);
    void setIndicatorSpaceBetweenIndexNodes(float spacing);
    PageIndicator* getIndicator() const { return _indicator; }

    // Called when the current page changes.
    void setPageChangedCallback(std::function<void(PageView*)> callback) {
        _onPageChanged = std::move(callback);
    }

  protected:
    void onDragEnded(float velocity) override;

  private:
    void layoutPages();
    void setCurrent(int index);

    std::vector<Node*> _pages;  // children of the inner container
    PageIndicator* _indicator = nullptr;
    bool _indicatorPlaced = false;
    int _current = 0;
    std::function<void(PageView*)> _onPageChanged;
};

}  // namespace engine
