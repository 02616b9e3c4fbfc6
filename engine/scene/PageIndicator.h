// PageIndicator: a row of dots, one per page, with the current page's dot in its own colour.
// The dots are a picture when one is given, plain round dots otherwise. PageView owns one.
//
//     auto* dots = engine::PageIndicator::create();
//     dots->setDotPicture("item/item_star_small1.png");
//     dots->setPageCount(5);
//     dots->setSelectedIndex(2);
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class PageIndicator : public Node {
  public:
    static PageIndicator* create();

    void setPageCount(int count);
    int getPageCount() const { return _count; }
    void setSelectedIndex(int index);
    int getSelectedIndex() const { return _selected; }
    // "" draws plain dots.
    void setDotPicture(const std::string& picture);
    void setNormalColor(const Color3B& color);
    void setSelectedColor(const Color3B& color);
    // Unselected dots are dimmed so that a selected colour equal to the normal one still shows.
    void setNormalOpacity(std::uint8_t opacity);
    void setSpacing(float spacing);
    // The dot of a page (nullptr outside the range): for layouts and tests.
    Node* getDot(int index) const;

  private:
    void rebuild();
    void paint();

    int _count = 0;
    int _selected = 0;
    std::string _picture;
    Color3B _normal = Color3B::white();
    Color3B _selectedColor = Color3B::white();
    std::uint8_t _normalOpacity = 110;
    float _spacing = 23;
};

}  // namespace engine
