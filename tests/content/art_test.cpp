// The built pictures, bitmap fonts, skeletons and particle file, read the way the engine will
// read them: every picture decodes at a size that fits where the game puts it, animation frames
// keep the size of the picture they replace, and every rectangle a file points at lies inside
// its page.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/Manifest.h"

namespace fs = std::filesystem;

namespace {

// The defaulted comparison lets EXPECT_EQ compare two sizes. A size of 0x0 stands for a picture
// that could not be decoded.
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// GoogleTest picks this operator up for its failure messages, which then read "92x92".
std::ostream& operator<<(std::ostream& out, const PictureSize& size) {
    return out << size.width << "x" << size.height;
}

// Built content is looked up in the language folder first, as the game's search paths do the
// reverse: a name lives in exactly one of the two.
fs::path builtPath(const std::string& name) {
    const fs::path en = content_test::assetRoot() / "Resources_en" / name;
    // The second path is returned without a check that it exists, so a missing file shows up
    // later, when the caller decodes or reads it.
    return fs::exists(en) ? en : content_test::assetRoot() / "Resources_origin" / name;
}

std::optional<PictureSize> decode(const fs::path& path) {
    // The smart pointer frees the surface on every way out; only its width and height are kept.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        IMG_Load(path.string().c_str()), &SDL_FreeSurface);
    if (!surface) {
        return std::nullopt;
    }
    return PictureSize{surface->w, surface->h};
}

class ArtContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
    static void TearDownTestSuite() { IMG_Quit(); }

    // A fatal failure in SetUp keeps the test body from running, so an unset variable gives one
    // clear message in place of hundreds about missing pictures.
    void SetUp() override {
        ASSERT_FALSE(content_test::assetRoot().empty()) << "TESSARO_ASSETS is not set";
    }

    static std::vector<std::string> pictureNames() {
        std::vector<std::string> names;
        for (const auto& entry : content_test::readManifests()) {
            const auto ext = fs::path(entry.name).extension();
            // Names in the "writable" folder are made by the game at run time and have no built
            // file to decode. The extensions are compared in lower case only.
            if (entry.folder != "writable" && (ext == ".png" || ext == ".jpg")) {
                names.push_back(entry.name);
            }
        }
        return names;
    }

    static PictureSize sizeOf(const std::string& name) {
        auto size = decode(builtPath(name));
        // The failure is recorded but does not stop the test, so one run lists all the pictures
        // that fail to decode. The caller gets 0x0 for such a picture and carries on.
        EXPECT_TRUE(size.has_value()) << name << ": " << IMG_GetError();
        return size.value_or(PictureSize{});
    }
};

TEST_F(ArtContent, EveryPictureDecodesAtASizeThatFitsItsPlace) {
    // What the layout needs: a piece fits its 92-unit cell, a floor tile or overlay covers it
    // exactly, a backdrop covers the 800-unit width of the tallest screen from the bottom up.
    struct Rule {
        std::regex name;
        PictureSize min, max;
    };
    // The first rule whose pattern matches the whole name decides, so the catch-all must stay last
    // and a narrower rule has to go above it. For example ingame/tile_1.png must be exactly 92x92,
    // ingame/pot_blue.png may be from 60x60 to 92x92, and a name no other rule knows needs 4x4 to
    // 2048x2048.
    const std::vector<Rule> rules = {
        {std::regex(R"(ingame/(pot_.*|bomb_.*|monster_.*|special|img_items_scient)\.png)"),
         {60, 60},
         {92, 92}},
        {std::regex(R"(ingame/(tile_[12]|img_items_bg_[1-5]|img_items_lock)\.png)"),
         {92, 92},
         {92, 92}},
        {std::regex(R"(bg/bg(2|_home|_loading)\.png)"), {800, 1800}, {1024, 2048}},
        {std::regex(R"(ingame/bg_main\.png)"), {800, 1422}, {1024, 2048}},
        {std::regex(R"(.*)"), {4, 4}, {2048, 2048}},
    };
    const auto names = pictureNames();
    // Guards against an empty or cut-down list, with which the loop below would pass after
    // checking little or nothing.
    ASSERT_GT(names.size(), 300u);
    for (const auto& name : names) {
        const PictureSize size = sizeOf(name);
        for (const auto& rule : rules) {
            if (std::regex_match(name, rule.name)) {
                EXPECT_TRUE(size.width >= rule.min.width && size.height >= rule.min.height &&
                            size.width <= rule.max.width && size.height <= rule.max.height)
                    << name << " is " << size << ", wants " << rule.min << " to " << rule.max;
                // Without this, each picture would go on to be measured against the catch-all as
                // well.
                break;
            }
        }
    }
}

TEST_F(ArtContent, AnimationFramesKeepOneSize) {
    // A frame animation swaps the picture of one sprite: a frame of another size would make
    // the piece jump while it plays.
    struct Animation {
        // Holds one %d for the frame number, which runs from first to last with both ends
        // included. The number is not padded: "dialog/loading_0%d.png" gives loading_01 for 1 but
        // loading_010 for 10, and the files must be named that way.
        std::string format;
        int first, last;
        std::string still;  // the picture the frames stand in for, if any
    };
    std::vector<Animation> animations = {
        {"effect/tron-animation_%d.png", 0, 15, "ingame/special.png"},
        {"effect/trontonho-animation_%d.png", 0, 17, "ingame/special.png"},
        {"effect/skeleton-animation_%d.png", 0, 27, "ingame/img_items_scient.png"},
        {"ingame/fx_hint_%d.png", 1, 6, ""},
        {"fx/fx_bom_%d.png", 1, 9, ""},
        {"fx/fx_four_1_%d.png", 1, 6, ""},
        {"fx/fx_special_3_%d.png", 1, 5, "fx/fx_special_3_1.png"},
        {"item/loading_0%d.png", 1, 5, ""},
        {"dialog/loading_0%d.png", 1, 10, "dialog/loading_01.png"},
    };
    // The last idle frame differs by colour, and frames count from 0. Blue has 6, so
    // effect/blue_00.png to effect/blue_06.png, seven frames, must match ingame/pot_blue.png. The
    // two fx sets added for each colour count from 1 to 6 and have no still picture.
    const std::map<std::string, int> idleLast = {{"blue", 6},   {"green", 9}, {"orange", 7},
                                                 {"purple", 7}, {"red", 8},   {"white", 6},
                                                 {"yellow", 6}};
    for (const auto& [colour, last] : idleLast) {
        animations.push_back(
            {"effect/" + colour + "_0%d.png", 0, last, "ingame/pot_" + colour + ".png"});
        animations.push_back({"fx/fx_" + colour + "_%d.png", 1, 6, ""});
        animations.push_back({"fx/" + colour + "_%d.png", 1, 6, ""});
    }
    for (const auto& animation : animations) {
        // The size to match comes from the still picture if there is one, and otherwise from the
        // first frame. For ingame/fx_hint_%d.png frame 1 sets the size and frames 2 to 6 are held
        // to it.
        std::optional<PictureSize> expected;
        if (!animation.still.empty()) {
            expected = sizeOf(animation.still);
        }
        for (int n = animation.first; n <= animation.last; ++n) {
            char name[128];
            // snprintf never writes past the buffer; a name over 127 characters would be cut and
            // then fail to decode.
            std::snprintf(name, sizeof name, animation.format.c_str(), n);
            const PictureSize size = sizeOf(name);
            if (!expected) {
                expected = size;
            }
            EXPECT_EQ(size, *expected) << name;
        }
    }
}

std::map<std::string, std::string> fields(const std::string& line) {
    // key=value pairs of a BMFont line; quoted values may hold blanks
    std::map<std::string, std::string> out;
    // The quoted form is tried first, so file="a b.png" is taken whole, while x=12 falls to the
    // second form and ends at the next blank.
    static const std::regex pair(R"re((\w+)=("[^"]*"|\S+))re");
    for (std::sregex_iterator it(line.begin(), line.end(), pair), end; it != end; ++it) {
        std::string value = (*it)[2];
        // Strips the pair of quotes. The length check keeps a lone quote mark from being treated
        // as an opening and a closing one.
        if (value.size() >= 2 && value.front() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // A key that appears twice on a line keeps its last value.
        out[(*it)[1]] = value;
    }
    return out;
}

TEST_F(ArtContent, BitmapFontsParseAndCoverTheirCharacters) {
    for (const char* font : {"number/font_1.fnt", "number/font_2.fnt", "number/font_4.fnt"}) {
        SCOPED_TRACE(font);
        std::istringstream in(content_test::readFile(builtPath(font)));
        std::string line;
        std::map<std::string, std::string> common;
        std::string page;
        std::set<char> covered;
        std::vector<std::map<std::string, std::string>> chars;
        while (std::getline(in, line)) {
            // The tag is the whole first word, so a "chars" line with the number of characters is
            // not mistaken for a "char" line. A line without a blank is its own tag.
            const std::string tag = line.substr(0, line.find(' '));
            if (tag == "common") {
                common = fields(line);
            } else if (tag == "page") {
                page = fields(line)["file"];
            } else if (tag == "char") {
                chars.push_back(fields(line));
            }
        }
        // Without a page name the path below would be the font's folder. A fatal failure here ends
        // the whole test, so the fonts after this one are not looked at.
        ASSERT_FALSE(page.empty());
        // The page is named relative to the folder of the .fnt file, not to the resource root.
        const auto pageSize = decode(builtPath(font).parent_path() / page);
        ASSERT_TRUE(pageSize.has_value()) << page;
        // Character rectangles are given in pixels of a page of this size, so a picture scaled
        // afterwards without its font file would show the wrong pieces.
        EXPECT_EQ(std::stoi(common["scaleW"]), pageSize->width);
        EXPECT_EQ(std::stoi(common["scaleH"]), pageSize->height);
        EXPECT_GT(std::stoi(common["lineHeight"]), 0);
        for (auto& c : chars) {
            const int x = std::stoi(c["x"]), y = std::stoi(c["y"]);
            const int w = std::stoi(c["width"]), h = std::stoi(c["height"]);
            // The id is the character code, so 48 is '0'.
            const char ch = static_cast<char>(std::stoi(c["id"]));
            // A rectangle may touch the edge of the page but not cross it. On a page 128 wide,
            // x=120 with width 8 ends at 128 and passes, while width 9 fails.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= pageSize->width &&
                        y + h <= pageSize->height)
                << "'" << ch << "' lies outside its page";
            // With no advance the next character would be drawn on top of this one.
            EXPECT_GT(std::stoi(c["xadvance"]), 0) << ch;
            covered.insert(ch);
        }
        // These are the digits and signs each of the three fonts must have; further characters in
        // a font are allowed.
        for (char ch : std::string("0123456789x/:+-")) {
            EXPECT_EQ(covered.count(ch), 1u) << "no '" << ch << "'";
        }
    }
}

// Width and height are kept as the file gives them, before rotation. When rotated is set, the
// region takes up the page with the two swapped.
struct AtlasRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
};

// Holds a single page, since parseAtlas takes any later bare name for a region.
struct Atlas {
    std::string page;
    PictureSize size;
    std::vector<AtlasRegion> regions;
};

// Splits at commas, and stoi skips leading blanks, so " 12, 34" gives 12 and 34. An empty value
// gives an empty list, on which the at() calls in parseAtlas throw instead of reading past the
// end.
std::vector<int> numbers(const std::string& value) {
    std::vector<int> out;
    std::stringstream in(value);
    std::string part;
    while (std::getline(in, part, ',')) {
        out.push_back(std::stoi(part));
    }
    return out;
}

// Reads the file in one pass, and what a line means depends on what came before it. The first
// unindented line without a colon names the page and later ones open a region. Lines with a colon
// are keys, and they belong to the page until a region exists and to the newest region after that.
Atlas parseAtlas(const std::string& text) {
    Atlas atlas;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        const bool indented = line[0] == ' ' || line[0] == '\t';
        const auto colon = line.find(':');
        if (!indented && colon == std::string::npos) {
            if (atlas.page.empty()) {
                atlas.page = line;
            } else {
                // The region starts with its name alone; its position, size and rotation stay at
                // their defaults until its own keys are read.
                atlas.regions.push_back({line});
            }
            continue;
        }
        // The key runs from the first non-blank character to the colon, so "  xy: 2, 4" gives key
        // "xy" and value " 2, 4".
        const std::string key =
            line.substr(line.find_first_not_of(" \t"), colon - line.find_first_not_of(" \t"));
        const std::string value = line.substr(colon + 1);
        // Both the page and its regions have a "size" key. An empty region list is what tells them
        // apart, so this branch must come before the region one.
        if (key == "size" && atlas.regions.empty()) {
            const auto wh = numbers(value);
            atlas.size = {wh.at(0), wh.at(1)};
        } else if (!atlas.regions.empty() && key == "xy") {
            const auto xy = numbers(value);
            atlas.regions.back().x = xy.at(0);
            atlas.regions.back().y = xy.at(1);
        } else if (!atlas.regions.empty() && key == "size") {
            const auto wh = numbers(value);
            atlas.regions.back().width = wh.at(0);
            atlas.regions.back().height = wh.at(1);
        } else if (!atlas.regions.empty() && key == "rotate") {
            atlas.regions.back().rotated = value.find("true") != std::string::npos;
        }
    }
    return atlas;
}

// Every timeline of a looping animation ends on the value it starts with, or the loop snaps.
void expectTimelinesLoop(const rapidjson::Value& timelines, const std::string& where) {
    // The JSON is nested as target, then kind of timeline, then a list of keys in time order. A
    // kind whose first key has none of the fields named below is checked only for being non-empty
    // and starting at time 0.
    for (auto target = timelines.MemberBegin(); target != timelines.MemberEnd(); ++target) {
        for (auto kind = target->value.MemberBegin(); kind != target->value.MemberEnd(); ++kind) {
            const auto& keys = kind->value.GetArray();
            // Inside a helper a fatal failure returns from the helper only, so the calling test
            // goes on with its next step.
            ASSERT_FALSE(keys.Empty()) << where;
            const std::string name =
                where + "/" + target->name.GetString() + "/" + kind->name.GetString();
            // With a later first key, the start of the loop would not be set by this timeline at
            // all.
            EXPECT_EQ(keys[0]["time"].GetDouble(), 0.0) << name;
            const auto& first = keys[0];
            const auto& last = keys[keys.Size() - 1];
            for (const char* field : {"angle", "x", "y"}) {
                if (first.HasMember(field)) {
                    // Values are compared as plain numbers, so an angle of 0 at the start and 360
                    // at the end counts as a mismatch even though the picture would look the same.
                    EXPECT_NEAR(first[field].GetDouble(), last[field].GetDouble(), 1e-6)
                        << name << " " << field;
                }
            }
            if (first.HasMember("color")) {
                EXPECT_STREQ(first["color"].GetString(), last["color"].GetString()) << name;
            }
        }
    }
}

TEST_F(ArtContent, SkeletonsUseTheirAtlasAndLoop) {
    // The base name serves for both files of a skeleton, the .atlas and the .json.
    for (const char* skeleton : {"ani/gs", "ani/stick"}) {
        SCOPED_TRACE(skeleton);
        const fs::path atlasPath = builtPath(std::string(skeleton) + ".atlas");
        const Atlas atlas = parseAtlas(content_test::readFile(atlasPath));
        const auto pageSize = decode(atlasPath.parent_path() / atlas.page);
        ASSERT_TRUE(pageSize.has_value()) << atlas.page;
        // Region positions are in pixels of the size the atlas states, so it must be the size of
        // the real picture.
        EXPECT_EQ(*pageSize, atlas.size);
        std::set<std::string> regions;
        for (const auto& r : atlas.regions) {
            // Swaps the sides of a rotated region to get the area it takes on the page: one of
            // 30x50 covers 50x30 there.
            const int w = r.rotated ? r.height : r.width, h = r.rotated ? r.width : r.height;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && w > 0 && h > 0 && r.x + w <= atlas.size.width &&
                        r.y + h <= atlas.size.height)
                << r.name << " lies outside its page";
            regions.insert(r.name);
        }

        rapidjson::Document doc;
        doc.Parse(content_test::readFile(builtPath(std::string(skeleton) + ".json")).c_str());
        ASSERT_FALSE(doc.HasParseError());
        std::set<std::string> bones;
        for (const auto& bone : doc["bones"].GetArray()) {
            if (bone.HasMember("parent")) {
                // The set holds just the bones read so far, so a parent listed after its child
                // fails here even though it exists. The root bone has no parent and skips the
                // check.
                EXPECT_EQ(bones.count(bone["parent"].GetString()), 1u)
                    << bone["name"].GetString() << " comes before its parent";
            }
            bones.insert(bone["name"].GetString());
        }
        std::set<std::string> slots;
        for (const auto& slot : doc["slots"].GetArray()) {
            // Names are checked along the chain they are used in: a slot needs its bone, an
            // attachment its slot, and a picture its atlas region. Each set therefore has to be
            // complete before the next part is read.
            EXPECT_EQ(bones.count(slot["bone"].GetString()), 1u) << slot["name"].GetString();
            slots.insert(slot["name"].GetString());
        }
        for (const auto& slot : doc["attachments"].GetObject()) {
            EXPECT_EQ(slots.count(slot.name.GetString()), 1u) << slot.name.GetString();
            for (const auto& attachment : slot.value.GetObject()) {
                const auto& a = attachment.value;
                // An attachment uses the region of its own name unless it states another, so both
                // spellings are resolved before the lookup.
                const std::string region =
                    a.HasMember("region") ? a["region"].GetString() : attachment.name.GetString();
                EXPECT_EQ(regions.count(region), 1u) << "no region " << region;
            }
        }
        // Asserted first because rapidjson's operator[] needs the member to exist. Bone timelines
        // are required, while slot timelines are optional.
        ASSERT_TRUE(doc["animations"].HasMember("animation"));
        const auto& animation = doc["animations"]["animation"];
        ASSERT_TRUE(animation.HasMember("bones"));
        expectTimelinesLoop(animation["bones"], "bones");
        if (animation.HasMember("slots")) {
            expectTimelinesLoop(animation["slots"], "slots");
        }
    }
}

TEST_F(ArtContent, ParticleFileNamesItsTextureAndSaneValues) {
    const std::string text = content_test::readFile(builtPath("bullet.plist"));
    std::map<std::string, std::string> values;
    // Finds a key followed directly by a simple element and keeps the element's text, whatever its
    // type. Keys with a nested or self-closed value, such as <true/>, do not match and would be
    // reported as absent.
    static const std::regex pair(R"(<key>([^<]+)</key>\s*<(\w+)>([^<]*)</\w+>)");
    for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it) {
        values[(*it)[1]] = (*it)[3];
    }
    for (const char* key :
         {"maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed", "gravityx",
          "gravityy", "particleLifespan", "startParticleSize", "finishParticleSize",
          "startColorRed", "startColorAlpha", "finishColorAlpha", "blendFuncSource",
          "blendFuncDestination", "textureFileName", "sourcePositionVariancex"}) {
        EXPECT_EQ(values.count(key), 1u) << "no " << key;
    }
    EXPECT_GT(std::stod(values["maxParticles"]), 0.0);
    EXPECT_GT(std::stod(values["particleLifespan"]), 0.0);
    EXPECT_EQ(values["blendFuncSource"], "770");
    EXPECT_TRUE(values["blendFuncDestination"] == "771" || values["blendFuncDestination"] == "1");
    // The texture is looked up by name in the resource folders, so a particle file naming a
    // picture that was not built fails here.
    EXPECT_TRUE(decode(builtPath(values["textureFileName"])).has_value())
        << values["textureFileName"];
}

}  // namespace

namespace {

// Of a cell's 92 x 92 units, the share a picture covers with pixels more opaque than not.
double cellCoverage(const fs::path& path) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(path.string().c_str()),
                                                                    &SDL_FreeSurface);
    if (!loaded) {
        // A negative share marks a picture that did not load and sets it apart from one that is
        // fully transparent, which gives 0.
        return -1;
    }
    // After the conversion alpha is the fourth byte of each pixel, whatever the file's own format,
    // and the inner loop below relies on that.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    long opaque = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may be larger than four bytes times the width.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            opaque += row[x * 4 + 3] >= 128 ? 1 : 0;
        }
    }
    // The share is of the whole cell and not of the picture's own area: a solid 46x92 picture has
    // 4232 opaque pixels out of 8464 and gives 0.5.
    return static_cast<double>(opaque) / (92.0 * 92.0);
}

}  // namespace

TEST_F(ArtContent, OverlaysLeaveThePieceTheyHoldInView) {
    // Under a cover, a lock or a clock the piece still decides its matches, so the player must
    // see its colour and shape: each overlay covers well under half of the cell.
    struct Case {
        const char* picture;
        double most;
    };
    for (const Case c :
         {Case{"ingame/img_items_bg_1.png", 0.35}, Case{"ingame/img_items_lock.png", 0.35},
          Case{"ingame/clock_round.png", 0.15}}) {
        const double covered = cellCoverage(builtPath(c.picture));
        ASSERT_GE(covered, 0) << c.picture << ": " << IMG_GetError();
        // A limit of 0.35 allows 2962 opaque pixels and 0.15 allows 1269. The lower bound of 0.05
        // needs at least 424, so an almost empty overlay fails as well.
        EXPECT_LE(covered, c.most) << c.picture;
        EXPECT_GE(covered, 0.05) << c.picture << " has all but vanished";
    }
}
