// Plist: a reader for XML property lists (sprite-sheet descriptions, particle files): a tree of
// dictionaries, arrays, strings, numbers and flags. Malformed text gives an empty value.
//
//     engine::PlistValue root = engine::parsePlist(text);
//     const engine::PlistValue& frames = root["frames"];
//     for (const auto& [name, frame] : frames.dict()) { ... frame["rotated"].asBool() ... }
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Rect.h"

namespace engine {

class PlistValue {
  public:
    enum class Kind { None, Dict, Array, String, Number, Bool };
    using Entries = std::vector<std::pair<std::string, PlistValue>>;

    Kind kind() const { return _kind; }
    bool isNone() const { return _kind == Kind::None; }
    // A missing key or a value of another kind reads as an empty value.
    const PlistValue& operator[](const std::string& key) const;
    const Entries& dict() const { return _entries; }
    const std::vector<PlistValue>& array() const { return _items; }
    std::string asString() const;
    double asNumber() const;
    // Out-of-range numbers stop at the int's limits; text that is not a number reads as 0.
    int asInt() const;
    bool asBool() const;

    static PlistValue makeDict() { return PlistValue(Kind::Dict); }
    static PlistValue makeArray() { return PlistValue(Kind::Array); }
    static PlistValue makeString(std::string text, Kind kind = Kind::String);
    static PlistValue makeBool(bool value);
    Entries& mutableDict() { return _entries; }
    std::vector<PlistValue>& mutableArray() { return _items; }

    PlistValue() = default;

  private:
    explicit PlistValue(Kind kind) : _kind(kind) {}
    Kind _kind = Kind::None;
    std::string _text;
    bool _flag = false;
    Entries _entries;
    std::vector<PlistValue> _items;
};

PlistValue parsePlist(const std::string& text);

// Sprite-sheet geometry strings: "{x,y}" and "{{x,y},{w,h}}".
Vec2 parsePlistPoint(const std::string& text);
Size parsePlistSize(const std::string& text);
Rect parsePlistRect(const std::string& text);

}  // namespace engine
