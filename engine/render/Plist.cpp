/*
 * Reads XML property lists into a tree of PlistValue and turns their geometry strings into points,
 * sizes and rectangles. PlistReader moves one position forward through the text: nextTag() finds
 * the next element, readValue() picks the kind of value, and readDict() and readArray() call it
 * again for what they hold. Numbers stay text until asNumber() or asInt() converts them. Where no
 * value can be read, parsePlist() gives a default PlistValue.
 */
#include "engine/render/Plist.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Returned by reference for missing keys, so it has to outlive every lookup.
const PlistValue kNone;

std::string decodeEntities(const std::string& raw) {
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(raw.size());
    // One pass, so decoded output is not decoded again: "&amp;lt;" becomes "&lt;", not "<". An
    // ampersand that starts none of the five names is copied as it is.
    for (std::size_t i = 0; i < raw.size();) {
        bool replaced = false;
        if (raw[i] == '&') {
            for (const auto& [name, ch] : kEntities) {
                std::string_view entity(name);
                if (raw.compare(i, entity.size(), entity) == 0) {
                    out += ch;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += raw[i++];
        }
    }
    return out;
}

// Walks the XML one tag at a time; prolog, doctype, comments and <plist> wrappers are skipped.
class PlistReader {
  public:
    explicit PlistReader(const std::string& text) : _text(text) {}

    std::optional<PlistValue> readValue() {
        std::string tag = nextTag();
        if (tag.empty() || tag[0] == '/') {
            // Kept for readArray(), which learns from it that the missing value was its own end
            // tag.
            _closing = tag;
            return std::nullopt;
        }
        bool selfClosing = tag.back() == '/';
        if (selfClosing) {
            // With the slash removed, "true/" and "true" compare alike; the flag remembers the
            // difference.
            tag.pop_back();
        }
        if (tag == "true" || tag == "false") {
            return PlistValue::makeBool(tag == "true");
        }
        if (tag == "dict" || tag == "array") {
            if (selfClosing) {
                return tag == "dict" ? PlistValue::makeDict() : PlistValue::makeArray();
            }
            // Real files nest a few levels; a hostile one must not exhaust the stack.
            if (_depth >= kMaxDepth) {
                return std::nullopt;
            }
            ++_depth;
            auto nested = tag == "dict" ? readDict() : readArray();
            --_depth;
            return nested;
        }
        if (tag == "string" || tag == "integer" || tag == "real" || tag == "date" ||
            tag == "data") {
            auto kind = (tag == "integer" || tag == "real") ? PlistValue::Kind::Number
                                                            : PlistValue::Kind::String;
            // A self-closing element has no end tag, and searching for one would swallow the text
            // up to a later element's.
            return PlistValue::makeString(selfClosing ? "" : readTextUntil(tag), kind);
        }
        return std::nullopt;
    }

  private:
    std::optional<PlistValue> readDict() {
        PlistValue dict = PlistValue::makeDict();
        for (;;) {
            std::string tag = nextTag();
            if (tag == "/dict") {
                return dict;
            }
            // Only a key or the end tag may stand here; the end of the text arrives as an empty
            // tag and fails too, so an unclosed dictionary is not returned.
            if (tag != "key") {
                return std::nullopt;
            }
            std::string key = readTextUntil("key");
            auto value = readValue();
            if (!value) {
                return std::nullopt;
            }
            // Entries keep file order and duplicates are not merged; lookup takes the first.
            dict.mutableDict().emplace_back(std::move(key), std::move(*value));
        }
    }

    std::optional<PlistValue> readArray() {
        PlistValue array = PlistValue::makeArray();
        for (;;) {
            // This call also consumes the array's end tag: it then returns nothing and leaves
            // "/array" in _closing.
            auto value = readValue();
            if (!value) {
                if (_closing == "/array") {
                    return array;
                }
                return std::nullopt;
            }
            array.mutableArray().push_back(std::move(*value));
        }
    }

    // The name of the next element tag ("dict", "/dict", "true/"); "" at the end or on damage.
    std::string nextTag() {
        for (;;) {
            std::size_t open = _text.find('<', _pos);
            if (open == std::string::npos) {
                return "";
            }
            // Comments are tested first because they may contain '>' or whole tags; only "-->"
            // ends them.
            if (_text.compare(open, 4, "<!--") == 0) {
                std::size_t end = _text.find("-->", open);
                if (end == std::string::npos) {
                    return "";
                }
                _pos = end + 3;
                continue;
            }
            std::size_t close = _text.find('>', open);
            if (close == std::string::npos) {
                return "";
            }
            _pos = close + 1;
            // There is at least the '>' after the '<', so this index is within the text.
            char first = _text[open + 1];
            if (first == '?' || first == '!') {
                continue;
            }
            std::string inside = _text.substr(open + 1, close - open - 1);
            bool selfClosing = !inside.empty() && inside.back() == '/';
            // The name stops at a blank or slash, which drops attributes. For an end tag the
            // search starts after its leading slash, so "/dict" stays whole.
            std::size_t nameEnd = inside.find_first_of(" \t\r\n/", inside[0] == '/' ? 1 : 0);
            std::string name = inside.substr(0, nameEnd);
            if (name == "plist" || name == "/plist") {
                continue;
            }
            // The slash goes straight behind the name, so "<true />" comes back as "true/" and
            // readValue() needs to look at the last character only.
            return selfClosing ? name + "/" : name;
        }
    }

    std::string readTextUntil(const std::string& tag) {
        std::string closing = "</" + tag + ">";
        std::size_t end = _text.find(closing, _pos);
        if (end == std::string::npos) {
            // Moving to the end makes the next nextTag() report the end, so reading stops there
            // instead of taking the unclosed text for tags.
            _pos = _text.size();
            return "";
        }
        std::string raw = _text.substr(_pos, end - _pos);
        _pos = end + closing.size();
        return decodeEntities(raw);
    }

    static constexpr int kMaxDepth = 64;

    // A reference, so the text must outlive the reader; parsePlist() uses the reader only within
    // its own call.
    const std::string& _text;
    std::size_t _pos = 0;
    int _depth = 0;
    std::string _closing;
};

// The numbers of a geometry string, in order, ignoring braces and blanks.
std::vector<float> numbersIn(const std::string& text) {
    // "{{10,20},{30,40}}" gives 10, 20, 30, 40.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.' || *p == '+') {
            char* end = nullptr;
            numbers.push_back(std::strtof(p, &end));
            // A lone sign or dot converts to nothing and leaves end at p. Stepping one character
            // on keeps the loop from standing still; the 0 it produced stays in the list.
            p = end > p ? end : p + 1;
        } else {
            ++p;
        }
    }
    return numbers;
}

}  // namespace

// A linear search in which the first of equal keys wins. A missing key gives an empty value rather
// than an error, so lookups can be chained.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    for (const auto& [name, value] : _entries) {
        if (name == key) {
            return value;
        }
    }
    return kNone;
}

std::string PlistValue::asString() const {
    if (_kind == Kind::Bool) {
        return _flag ? "true" : "false";
    }
    return _text;
}

double PlistValue::asNumber() const {
    if (_kind == Kind::Bool) {
        return _flag ? 1 : 0;
    }
    // Reads the number at the start of the text and ignores the rest; text that starts with none
    // gives 0.
    return std::strtod(_text.c_str(), nullptr);
}

int PlistValue::asInt() const {
    const double number = asNumber();
    // strtod accepts "nan", which clamp would let through, and converting it to int is undefined.
    if (std::isnan(number)) {
        return 0;
    }
    // Clamped before the cast, since a double outside int's range is undefined there too.
    // Fractions are cut towards zero: 3.9 gives 3.
    return static_cast<int>(
        std::clamp(number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

bool PlistValue::asBool() const {
    if (_kind == Kind::Bool) {
        return _flag;
    }
    // Text counts as true when it is exactly "true" or starts with a nonzero number: "2" is true,
    // "yes" is false.
    return _text == "true" || asNumber() != 0;
}

PlistValue PlistValue::makeString(std::string text, Kind kind) {
    PlistValue value(kind);
    value._text = std::move(text);
    return value;
}

PlistValue PlistValue::makeBool(bool flag) {
    PlistValue value(Kind::Bool);
    value._flag = flag;
    return value;
}

PlistValue parsePlist(const std::string& text) {
    PlistReader reader(text);
    // Only the first value is read; whatever follows it is ignored.
    return reader.readValue().value_or(PlistValue());
}

Vec2 parsePlistPoint(const std::string& text) {
    auto n = numbersIn(text);
    // Too few numbers give the default point, and extra ones are ignored; sizes and rectangles
    // below work the same way.
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size parsePlistSize(const std::string& text) {
    auto n = numbersIn(text);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size();
}

Rect parsePlistRect(const std::string& text) {
    auto n = numbersIn(text);
    // The numbers are taken in order as x, y, width and height, however the braces group them.
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

}  // namespace engine
