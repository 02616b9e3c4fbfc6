/*
 * Turns a text font description into lookup tables and answers letter, kerning and page queries
 * from them. load reads the file and hands its text to parse, which takes the word before the
 * first space as the line's tag and lets fieldsOf split the rest. Lines with other tags, such as
 * info, are passed over. A font comes back only with at least one page and one letter, and nothing
 * here changes it afterwards.
 */
#include "engine/render/BitmapFont.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

// key=value pairs of one description line; values may be quoted.
std::unordered_map<std::string, std::string> fieldsOf(const std::string& line) {
    std::unordered_map<std::string, std::string> fields;
    // Starting at the first space skips the tag: "char id=65 x=10" gives id and x. A line without
    // a space gives no fields.
    std::size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        std::size_t keyStart = line.find_first_not_of(' ', i);
        if (keyStart == std::string::npos) {
            break;
        }
        std::size_t eq = line.find('=', keyStart);
        if (eq == std::string::npos) {
            break;
        }
        std::string key = line.substr(keyStart, eq - keyStart);
        std::string value;
        // Quotes let a value hold spaces, as in file="my font.png". If the closing quote is
        // missing, the value takes the rest of the line and the loop ends.
        if (eq + 1 < line.size() && line[eq + 1] == '"') {
            std::size_t close = line.find('"', eq + 2);
            value = line.substr(eq + 2,
                                close == std::string::npos ? std::string::npos : close - eq - 2);
            i = close == std::string::npos ? std::string::npos : close + 1;
        } else {
            std::size_t end = line.find(' ', eq + 1);
            value =
                line.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
            i = end;
        }
        fields[key] = value;
    }
    return fields;
}

// A missing key or a value that is no number reads as 0. Whole numbers stay exact in a float up to
// 16777216, well above the highest Unicode code point, 1114111, so ids survive the trip.
float number(const std::unordered_map<std::string, std::string>& fields, const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? 0 : std::strtof(it->second.c_str(), nullptr);
}

std::uint64_t pairKey(std::uint32_t first, std::uint32_t second) {
    // The cast comes before the shift, since shifting a 32-bit value by 32 is undefined. The order
    // of the pair counts: (1, 2) gives 0x100000002 and (2, 1) gives 0x200000001.
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

}  // namespace

std::unique_ptr<BitmapFont> BitmapFont::load(const std::string& fntFile) {
    std::string text = FileUtils::getInstance()->getStringFromFile(fntFile);
    if (text.empty()) {
        log("BitmapFont: no font description %s", fntFile.c_str());
        return nullptr;
    }
    return parse(text, fntFile);
}

std::unique_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& fntFile) {
    auto font = std::make_unique<BitmapFont>();
    std::size_t slash = fntFile.find_last_of('/');
    // The slash stays on, so "number/font_1.fnt" gives "number/" and a bare file name gives an
    // empty prefix.
    std::string directory = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline removes only the line feed; with Windows line ends the carriage return would
        // otherwise stick to the last value or to a tag standing alone.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string tag = line.substr(0, line.find(' '));
        auto fields = fieldsOf(line);
        if (tag == "common") {
            font->_lineHeight = number(fields, "lineHeight");
            font->_base = number(fields, "base");
        } else if (tag == "page") {
            auto id = static_cast<std::size_t>(number(fields, "id"));
            std::string picture = directory + fields["file"];
            Texture2D* texture = TextureCache::getInstance()->addImage(picture);
            if (!texture) {
                log("BitmapFont: %s has no page picture %s", fntFile.c_str(), picture.c_str());
                return nullptr;
            }
            // Pages may come in any order: id 2 arriving first makes three slots, and the first
            // two keep a default RefPtr until their own lines are read.
            if (font->_pages.size() <= id) {
                font->_pages.resize(id + 1);
            }
            font->_pages[id] = texture;
        } else if (tag == "char") {
            Letter letter;
            letter.rect = Rect(number(fields, "x"), number(fields, "y"), number(fields, "width"),
                               number(fields, "height"));
            letter.xOffset = number(fields, "xoffset");
            letter.yOffset = number(fields, "yoffset");
            letter.xAdvance = number(fields, "xadvance");
            letter.page = static_cast<int>(number(fields, "page"));
            // A later line for the same id replaces the earlier letter. Its page number is not
            // checked against the pages; page() returns nullptr for one out of range.
            font->_letters[static_cast<std::uint32_t>(number(fields, "id"))] = letter;
        } else if (tag == "kerning") {
            font->_kerning[pairKey(static_cast<std::uint32_t>(number(fields, "first")),
                                   static_cast<std::uint32_t>(number(fields, "second")))] =
                number(fields, "amount");
        }
    }
    if (font->_pages.empty() || font->_letters.empty()) {
        log("BitmapFont: %s describes no letters", fntFile.c_str());
        return nullptr;
    }
    return font;
}

const BitmapFont::Letter* BitmapFont::letter(std::uint32_t codePoint) const {
    auto it = _letters.find(codePoint);
    // The pointer leads into the map, so it is valid only while the font lives.
    return it == _letters.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(std::uint32_t first, std::uint32_t second) const {
    auto it = _kerning.find(pairKey(first, second));
    return it == _kerning.end() ? 0 : it->second;
}

Texture2D* BitmapFont::page(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _pages.size()) {
        return nullptr;
    }
    return _pages[static_cast<std::size_t>(index)].get();
}

}  // namespace engine
