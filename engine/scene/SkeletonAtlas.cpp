/*
 * Reads a text atlas into lists of pages and regions, and looks regions up by name.
 * SkeletonAtlas::parse cuts the text into lines and hands them in order to AtlasReader, whose two
 * flags remember whether the next bare name opens a page and whether fields belong to a page or a
 * region. The first bad line ends the loop and its number goes into the message. Only after
 * finish() succeeds are the lists moved into the returned atlas.
 */
#include "engine/scene/SkeletonAtlas.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Narrows the view without copying, so the result points into the caller's text. Dropping '\r'
// lets files with CRLF line ends parse, as parse() splits at '\n' alone.
std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && space(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// "a, b" as two numbers; false unless both are finite numbers.
bool readPair(std::string_view value, float& a, float& b) {
    // Splits at the first comma, so "1, 2, 3" fails: the second half, "2, 3", is not used up by
    // one number.
    auto comma = value.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    auto one = [](std::string_view s, float& out) {
        s = trim(s);
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character it cannot use, so comparing `end` rejects
        // "12px". It also accepts "nan", which the fabs() test alone would let through.
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
            std::fabs(v) > 1.0e7) {
            return false;
        }
        out = static_cast<float>(v);
        return true;
    };
    return one(value.substr(0, comma), a) && one(value.substr(comma + 1), b);
}

// Call line() for the lines in order, stop at the first false, then call finish().
class AtlasReader {
  public:
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    std::string error;

    bool line(std::string_view raw, int number) {
        std::string_view text = trim(raw);
        if (text.empty()) {
            // _inRegion stays as it is: only the next name, not the blank line itself, closes the
            // open region.
            _expectPage = true;
            return true;
        }
        // A line with a colon is taken as a field, so page and region names cannot contain one.
        auto colon = text.find(':');
        if (colon == std::string_view::npos) {
            return name(text, number);
        }
        std::string_view key = trim(text.substr(0, colon));
        std::string_view value = trim(text.substr(colon + 1));
        return _inRegion ? regionField(key, value, number) : pageField(key, value, number);
    }

    bool finish() {
        // Waits for the last line because `orig` may stand before or after `size`. An `orig` of 0,
        // 0 with size 40, 20 becomes 40 × 20, as for a picture that was not trimmed.
        for (auto& r : regions) {
            if (r.original.width <= 0 || r.original.height <= 0) {
                r.original = r.size;
            }
        }
        if (pages.empty()) {
            return fail("no page", 0);
        }
        return true;
    }

  private:
    bool fail(const std::string& why, int number) {
        // Number 0 marks a problem that belongs to no single line.
        error = number > 0 ? "line " + std::to_string(number) + ": " + why : why;
        return false;
    }

    bool name(std::string_view text, int number) {
        if (_expectPage) {
            pages.push_back(AtlasPage{std::string(text), Size()});
            _expectPage = false;
            _inRegion = false;
            return true;
        }
        if (pages.empty()) {
            return fail("a region before any page", number);
        }
        AtlasRegion region;
        region.name = std::string(text);
        // The region belongs to the page opened last: after two pages this is 1.
        region.page = static_cast<int>(pages.size()) - 1;
        regions.push_back(region);
        _inRegion = true;
        return true;
    }

    bool pageField(std::string_view key, std::string_view value, int number) {
        if (pages.empty()) {
            return fail("a field before any page", number);
        }
        if (key == "size") {
            float w, h;
            if (!readPair(value, w, h) || w <= 0 || h <= 0) {
                return fail("bad page size", number);
            }
            pages.back().size = Size(w, h);
        }
        // format, filter and repeat describe how a GPU would sample; our pictures decide that.
        return true;
    }

    bool regionField(std::string_view key, std::string_view value, int number) {
        // _inRegion is set only once name() has added a region, so back() exists here.
        AtlasRegion& r = regions.back();
        float a = 0, b = 0;
        if (key == "rotate") {
            if (value == "true" || value == "90") {
                r.rotated = true;
            } else if (value == "false" || value == "0") {
                r.rotated = false;
            } else {
                return fail("rotate must be true, false, 90 or 0", number);
            }
            return true;
        }
        if (key == "index") {
            int index = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            if (ec != std::errc() || end != value.data() + value.size()) {
                return fail("bad index", number);
            }
            r.index = index;
            return true;
        }
        if (key != "xy" && key != "size" && key != "orig" && key != "offset") {
            return true;  // a field a newer packer writes; nothing here depends on it
        }
        if (!readPair(value, a, b)) {
            return fail("bad " + std::string(key), number);
        }
        if (key == "xy") {
            if (a < 0 || b < 0) {
                return fail("xy outside the page", number);
            }
            r.xy = Vec2(a, b);
        } else if (key == "size") {
            if (a < 0 || b < 0) {
                return fail("negative size", number);
            }
            r.size = Size(a, b);
        } else if (key == "orig") {
            r.original = Size(a, b);
        } else {
            r.offset = Vec2(a, b);
        }
        return true;
    }

    bool _expectPage = true;
    bool _inRegion = false;
};

}  // namespace

std::optional<SkeletonAtlas> SkeletonAtlas::parse(std::string_view text, std::string* error) {
    AtlasReader reader;
    int number = 0;
    bool ok = true;
    // A last line without '\n' is read too: find() gives npos, substr() takes the rest, and the
    // emptied text ends the loop.
    while (ok && !text.empty()) {
        auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ok = reader.line(raw, ++number);
    }
    if (ok) {
        ok = reader.finish();
    }
    if (!ok) {
        if (error) {
            *error = reader.error;
        }
        return std::nullopt;
    }
    SkeletonAtlas atlas;
    atlas._pages = std::move(reader.pages);
    atlas._regions = std::move(reader.regions);
    return atlas;
}

// The first region with the name wins. The pointer leads into this atlas's list and must not
// outlive it.
const AtlasRegion* SkeletonAtlas::findRegion(const std::string& name) const {
    for (const auto& r : _regions) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace engine
