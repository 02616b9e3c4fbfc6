/*
 * Text and number helpers that stand alone, and a picture loader built around one map of what was
 * tried. checkTextureCache answers from that map when it can, then from the frame cache, and only
 * then decodes the file, registers a frame and passes the name to the preload list.
 * createAnimateFrom calls it for one numbered frame after another. The release calls free frames
 * and then erase the same names from the map, so that a freed picture is loaded again instead of
 * being reported as present.
 */
#include "game/libs/WSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "game/libs/WNameFormat.h"
#include "game/libs/WPreloadPlugins.h"

namespace {

// A name without an entry is a third state: not tried yet, freed since, or a download that failed.
enum PictureStatus { kLoaded = 1, kFailed = 2 };

// Which pictures were tried this run, so a missing one costs one attempt and one log line.
std::map<std::string, int>& pictureStatus() {
    static std::map<std::string, int> statuses;
    return statuses;
}

// The writable path may stand anywhere in the name, not only at its start.
bool isDownloaded(const std::string& name) {
    return name.find(engine::FileUtils::getInstance()->getWritablePath()) != std::string::npos;
}

}  // namespace

std::vector<std::string> WSupport::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // For "a,,b," the separators at 1, 2 and 4 give "a", "" and "b"; start is then 5, the text's
    // size, so no last piece follows.
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

void WSupport::replaceString(std::string& text, const std::string& what, const std::string& by,
                             int count) {
    if (what.empty()) {
        return;
    }
    if (count == -1) {
        // The search resumes behind the inserted text. Without that, replacing "a" by "aa" would
        // find its own result and not end.
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + by.size())) {
            text.replace(at, what.size(), by);
        }
        return;
    }
    // Each round searches from the beginning, inserted text included: "aa" with "a" replaced by
    // "ba" twice becomes "baa", then "bbaa". A count of 0, or a negative one other than -1,
    // changes nothing.
    for (int done = 0; done < count; ++done) {
        const std::size_t at = text.find(what);
        if (at == std::string::npos) {
            return;
        }
        text.replace(at, what.size(), by);
    }
}

std::string WSupport::groupDigits(long long number) {
    const std::string digits = std::to_string(number);
    const std::size_t first = number < 0 ? 1 : 0;
    std::string grouped = digits.substr(0, first);
    for (std::size_t i = first; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains. "-25300" has 6 characters, so it
        // falls before index 3: "-25,300". The test against first keeps "100000" from starting
        // with a comma.
        if (i > first && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

int WSupport::toInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 after every digit keeps the multiplication within a long
        // long however many digits follow. One above the largest int is kept because the negative
        // side reaches that far.
        if (value > kLimit + 1) {
            value = kLimit + 1;
        }
    }
    if (negative) {
        return static_cast<int>(-value);
    }
    return static_cast<int>(value > kLimit ? kLimit : value);
}

std::vector<engine::Node*> WSupport::getAllChildren(const engine::Node* node) {
    std::vector<engine::Node*> all;
    if (node == nullptr) {
        return all;
    }
    for (engine::Node* child : node->getChildren()) {
        all.push_back(child);
        // The child's whole subtree is inserted before its next sibling is visited, which gives
        // the depth-first order.
        const std::vector<engine::Node*> below = getAllChildren(child);
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

float WSupport::getDirectionByRotate(const engine::Vec2& a, const engine::Vec2& b) {
    // The x difference comes first, so the angle is measured from the y axis: from (0, 0) to (1,
    // 0) it is 90, to (0, -1) it is 180. Equal points give 0.
    return static_cast<float>(std::atan2(b.x - a.x, b.y - a.y) * 180.0 / std::numbers::pi);
}

// Neither reads nor records the tried pictures, so every call with a name makes the attempt anew.
bool WSupport::checkTextureFile(const std::string& name, bool log) {
    if (!name.empty() && engine::Sprite::create(name) != nullptr) {
        return true;
    }
    if (log) {
        engine::log("Error 'checkTextureFile': %s", name.c_str());
    }
    return false;
}

bool WSupport::checkTextureCache(const std::string& name, bool log) {
    if (name.empty()) {
        return false;
    }
    const bool downloaded = isDownloaded(name);
    auto& statuses = pictureStatus();
    // Downloads skip the remembered result, as their file may have arrived since the last call.
    if (!downloaded) {
        const auto known = statuses.find(name);
        if (known != statuses.end() && known->second == kLoaded) {
            return true;
        }
        if (known != statuses.end()) {
            if (log) {
                engine::log("Error 'checkTextureCache': %s", name.c_str());
            }
            return false;
        }
    }
    auto* frames = engine::SpriteFrameCache::getInstance();
    if (frames->getSpriteFrameByName(name) != nullptr) {
        statuses[name] = kLoaded;
        return true;
    }
    auto* textures = engine::TextureCache::getInstance();
    engine::Texture2D* texture = textures->addImage(name);
    if (texture == nullptr) {
        if (!downloaded) {
            statuses[name] = kFailed;
        }
        if (log) {
            engine::log("Error 'checkTextureCache': %s", name.c_str());
        }
        return false;
    }
    const engine::Size size = texture->getContentSize();
    // The frame spans the whole texture and is stored under the picture's own name, the key by
    // which createAnimateFrom fetches it.
    frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(
                               texture, engine::Rect(0, 0, size.width, size.height)),
                           name);
    // The frame holds the texture now; the cache entry would only keep it alive longer.
    textures->removeTextureForKey(name);
    WPreloadPlugins::push_back(name);
    statuses[name] = kLoaded;
    return true;
}

namespace {

// A status left at kLoaded after its frame was freed would make checkTextureCache return true with
// no frame behind it.
std::vector<std::string> forgetStatuses(std::vector<std::string> freed) {
    auto& statuses = pictureStatus();
    for (const std::string& name : freed) {
        statuses.erase(name);  // the next checkTextureCache loads it afresh
    }
    return freed;
}

}  // namespace

std::vector<std::string> WSupport::releaseLargeUnusedPictures() {
    return forgetStatuses(engine::SpriteFrameCache::getInstance()->removeUnusedLargePictures(
        engine::Texture2D::kLargePixelBytes));
}

std::vector<std::string> WSupport::releaseUnusedPictures(const std::vector<std::string>& names) {
    return forgetStatuses(engine::SpriteFrameCache::getInstance()->removeUnusedPictures(names));
}

std::string WSupport::formatFrameName(const std::string& format, int number) {
    return WNameFormat::fill(format, number);
}

engine::Animate* WSupport::createAnimateFrom(const std::string& format, int from, int to,
                                             float delay, bool log) {
    std::vector<engine::SpriteFrame*> frames;
    // From 3 to 1 the step is -1 and the frames are 3, 2, 1; equal ends give one frame. If frame 4
    // of 1 to 8 does not load, the animation has the first three.
    const int step = to < from ? -1 : 1;
    for (long long number = from;; number += step) {
        const std::string name = formatFrameName(format, static_cast<int>(number));
        if (!checkTextureCache(name, log)) {
            if (log) {
                engine::log("Error 'createAnimateFrom': %s", name.c_str());
            }
            break;
        }
        frames.push_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
        if (number == to) {
            break;
        }
    }
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay));
}
