// SkeletonAtlas: the text atlas that tells where each named picture of a skeleton sits in its
// page pictures (docs/skeleton.md gives the format). Parsing checks every number; a broken
// atlas gives nothing and a reason.
//
//     std::string error;
//     auto atlas = engine::SkeletonAtlas::parse(text, &error);
//     const engine::AtlasRegion* head = atlas ? atlas->findRegion("head") : nullptr;
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Rect.h"

namespace engine {

struct AtlasPage {
    std::string name;  // the picture file, beside the atlas
    Size size;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    // Top-left corner in the page (pixels, y down) and the size as drawn; a rotated region lies
    // in the page turned a quarter clockwise, so it covers size.height × size.width there.
    Vec2 xy;
    Size size;
    bool rotated = false;
    // The picture before its transparent border was trimmed, and where the trimmed part's
    // lower-left corner sits in it (y up).
    Size original;
    Vec2 offset;
    int index = -1;
};

class SkeletonAtlas {
  public:
    static std::optional<SkeletonAtlas> parse(std::string_view text, std::string* error);

    const std::vector<AtlasPage>& pages() const { return _pages; }
    const std::vector<AtlasRegion>& regions() const { return _regions; }
    const AtlasRegion* findRegion(const std::string& name) const;

  private:
    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
};

}  // namespace engine
