// PictureCheck: whether a downloaded file may be shown: a PNG or a JPEG, by its first bytes,
// no larger than 2048 × 2048 pixels by its header. Only the header is read, so a hostile file
// is refused before any decoder sees it.
//
//     PictureCheck::Result found = PictureCheck::inspect(path);
//     if (found.showable()) { sprite->setFrame(path); }
#pragma once

#include <string>

namespace PictureCheck {

inline constexpr int kMaxSide = 2048;

enum class Kind { None, Png, Jpeg };

struct Result {
    Kind kind = Kind::None;
    int width = 0;
    int height = 0;

    bool showable() const {
        return kind != Kind::None && width > 0 && height > 0 && width <= kMaxSide &&
               height <= kMaxSide;
    }
};

Result inspect(const std::string& path);

}  // namespace PictureCheck
