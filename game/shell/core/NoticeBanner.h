// NoticeBanner: a short line told to the player over whatever is on show ("This level could
// not be loaded"), on a dark strip near the bottom. It fades in, stays a few seconds and fades
// out; it takes no touches, so play goes on under it. A new notice replaces the one on show.
//
//     auto* notice = NoticeBanner::create(deviceSize);
//     host->addChild(notice, NoticeBanner::kZOrder);
//     notice->show("Progress can't be saved: the disk is full");
#pragma once

#include <string>

#include "engine/base/Size.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

class NoticeBanner : public engine::Node {
  public:
    static constexpr int kZOrder = 1000;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kShownSeconds = 3.0f;

    static NoticeBanner* create(const engine::Size& area);
    explicit NoticeBanner(const engine::Size& area) : _area(area) {}
    bool init() override;

    void show(const std::string& text);
    // The text of the notice on show, or "" when none is.
    std::string shownText() const;

  private:
    engine::Size _area;
    engine::LayerColor* _strip = nullptr;  // children
    engine::Label* _text = nullptr;
};
