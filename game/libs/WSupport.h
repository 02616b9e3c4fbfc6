// Small helpers of the widget library: splitting and replacing in texts, reading numbers the
// way the data files expect, walking a node tree, the angle from one point to another, and
// loading pictures into the frame cache (each picture tried once a run) and frame animations.
//
//     auto pieces = WSupport::split("a,,b,", ',');      // "a", "", "b"
//     WSupport::replaceString(text, "%name%", player, -1);
//     int width = WSupport::toInt(" 8 cells");          // 8
//     if (WSupport::checkTextureCache("item/star.png", true)) { /* frame "item/star.png" */ }
//     sprite->runAction(WSupport::createAnimateFrom("fx/fire_%d.png", 1, 8, 0.05f, true));
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class Animate;
class Node;
}  // namespace engine

class WSupport {
  public:
    // Every piece between separators, empty ones included; the piece after the last separator
    // only when it is not empty. The empty text gives no pieces.
    static std::vector<std::string> split(const std::string& text, char separator);
    // Replaces a non-empty `what`: count -1 replaces every occurrence left to right, searching
    // on after each replacement; otherwise up to count times, each the first remaining one.
    static void replaceString(std::string& text, const std::string& what, const std::string& by,
                              int count);
    // Like the C library's atoi (leading blanks, a sign, digits up to the first other character,
    // 0 without digits), but a number beyond an int stops at the int's limit.
    static int toInt(const std::string& text);
    // A number as the game writes it in words, thousands grouped: "1,000", "-25,300", "7".
    static std::string groupDigits(long long number);

    // Every descendant, depth first, each node before its children, children in stored order.
    static std::vector<engine::Node*> getAllChildren(const engine::Node* node);
    // Degrees from a to b: 0 straight up, positive clockwise, as the engine rotates.
    static float getDirectionByRotate(const engine::Vec2& a, const engine::Vec2& b);

    // Whether a sprite can be made from the picture file; logs "Error 'checkTextureFile'" if not.
    static bool checkTextureFile(const std::string& name, bool log);
    // Makes sure the frame cache holds a frame named after the picture, loading it once. A
    // picture that failed is not tried again this run, except inside the writable directory
    // (downloads), which may appear later. A newly loaded picture joins the preload list.
    static bool checkTextureCache(const std::string& name, bool log);
    // Frees the large pictures (a background, a dialog's glow: a quarter megabyte and more
    // decoded) that nothing on stage, in a pool or in an action uses any more, so a screen does
    // not carry the ones before it. A screen that shows one again loads it again, once. The root
    // scene calls it when a game's screen is built. Gives the names it freed.
    static std::vector<std::string> releaseLargeUnusedPictures();
    // Frees those of `names` that nothing uses any more, whatever their size.
    static std::vector<std::string> releaseUnusedPictures(const std::vector<std::string>& names);
    // One pass over the frames format(from) … format(to), counting down when to < from, with
    // `delay` seconds a frame; it stops at the first frame that does not load. The format takes
    // the number through one %d (flags "0" and a width allowed); "%%" is a percent sign.
    static engine::Animate* createAnimateFrom(const std::string& format, int from, int to,
                                              float delay, bool log);
    // The format filled with the number, as createAnimateFrom names its frames.
    static std::string formatFrameName(const std::string& format, int number);
};
