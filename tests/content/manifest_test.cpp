// The manifests against the built content and against the code: every listed name is built,
// and every asset name the game's code spells out is listed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/content/Manifest.h"

namespace fs = std::filesystem;
using content_test::ManifestEntry;

namespace {

const std::set<std::string> kFolders = {"Resources_origin", "Resources_en", "writable"};

const std::vector<std::string> kAssetEndings = {".png",   ".jpg", ".plist", ".fnt", ".ttf", ".json",
                                                ".atlas", ".mp3", ".ogg",   ".txt", ".data"};

// A quoted literal names an asset when something stands before the dot of one of the endings
// the game loads; a bare ending (".mp3" in the cipher's checks) names no asset.
bool namesAnAsset(const std::string& text) {
    if (text.empty() || text[0] == '.' || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    return std::any_of(kAssetEndings.begin(), kAssetEndings.end(), [&](const std::string& end) {
        return text.size() > end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    });
}

struct Literal {
    std::string text;
    std::string where;
};

// The code with its comments blanked out (line breaks kept, so line numbers still hold): a
// header's usage example names no asset the game loads.
std::string withoutComments(const std::string& code) {
    std::string out = code;
    enum { kCode, kString, kChar, kLine, kBlock } state = kCode;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case kCode:
                if (c == '"') {
                    state = kString;
                } else if (c == '\'') {
                    state = kChar;
                } else if (c == '/' && next == '/') {
                    state = kLine;
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    state = kBlock;
                    out[i] = ' ';
                }
                break;
            case kString:
            case kChar:
                if (c == '\\') {
                    ++i;
                } else if (c == (state == kString ? '"' : '\'')) {
                    state = kCode;
                }
                break;
            case kLine:
                if (c == '\n') {
                    state = kCode;
                } else {
                    out[i] = ' ';
                }
                break;
            case kBlock:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = kCode;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

std::vector<Literal> assetLiteralsIn(const std::string& code, const std::string& file) {
    // A plain walk over the string literals: a regular expression over a whole source file
    // recurses once per character in libstdc++ and overflows the stack on long files.
    const std::string source = withoutComments(code);
    std::vector<Literal> found;
    int line = 1;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
        } else if (c == '\'') {
            for (++i; i < source.size() && source[i] != '\'' && source[i] != '\n'; ++i) {
                if (source[i] == '\\') {
                    ++i;
                }
            }
        } else if (c == '"') {
            std::string text;
            bool plain = true;
            for (++i; i < source.size() && source[i] != '"' && source[i] != '\n'; ++i) {
                if (source[i] == '\\') {
                    plain = false;
                    ++i;
                } else {
                    text += source[i];
                }
            }
            if (i < source.size() && source[i] == '\n') {
                ++line;
            }
            if (plain && namesAnAsset(text)) {
                found.push_back({text, file + ":" + std::to_string(line)});
            }
        }
    }
    return found;
}

std::vector<Literal> assetLiteralsInGameCode() {
    std::vector<Literal> all;
    const fs::path game = content_test::sourceRoot() / "game";
    if (!fs::exists(game)) {
        return all;
    }
    for (const auto& item : fs::recursive_directory_iterator(game)) {
        const auto ext = item.path().extension();
        if (item.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            auto found = assetLiteralsIn(content_test::readFile(item.path()),
                                         fs::relative(item.path(), game.parent_path()).string());
            all.insert(all.end(), found.begin(), found.end());
        }
    }
    return all;
}

// "effect/blue_0%d.png" stands for the numbered names; other conversions ("%s") are names the
// code builds from data and cannot be checked here.
enum class Pattern { kPlain, kNumbered, kUncheckable };

Pattern patternOf(const std::string& literal) {
    const auto percent = literal.find('%');
    if (percent == std::string::npos) {
        return Pattern::kPlain;
    }
    std::string rest = literal;
    for (auto at = rest.find("%d"); at != std::string::npos; at = rest.find("%d")) {
        rest.erase(at, 2);
    }
    return rest.find('%') == std::string::npos ? Pattern::kNumbered : Pattern::kUncheckable;
}

std::regex numberedRegex(const std::string& literal) {
    std::string expr;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal.compare(i, 2, "%d") == 0) {
            expr += "[0-9]+";
            ++i;
        } else if (std::string("\\^$.|?*+()[]{}").find(literal[i]) != std::string::npos) {
            expr += std::string("\\") + literal[i];
        } else {
            expr += literal[i];
        }
    }
    return std::regex(expr);
}

// The literals of a piece of code that no manifest name accounts for.
std::vector<Literal> unlisted(const std::vector<Literal>& literals,
                              const std::vector<ManifestEntry>& entries) {
    std::set<std::string> names;
    for (const auto& entry : entries) {
        names.insert(entry.name);
    }
    std::vector<Literal> missing;
    for (const auto& literal : literals) {
        switch (patternOf(literal.text)) {
            case Pattern::kPlain:
                if (names.count(literal.text) == 0) {
                    missing.push_back(literal);
                }
                break;
            case Pattern::kNumbered: {
                // a listed pattern ("img_download_%d.png" for run-time files) also counts
                const std::regex re = numberedRegex(literal.text);
                const bool any = names.count(literal.text) != 0 ||
                                 std::any_of(names.begin(), names.end(), [&](const auto& n) {
                                     return std::regex_match(n, re);
                                 });
                if (!any) {
                    missing.push_back(literal);
                }
                break;
            }
            case Pattern::kUncheckable:
                break;
        }
    }
    return missing;
}

TEST(Manifest, EveryEntryIsWellFormedAndListedOnce) {
    const auto entries = content_test::readManifests();
    ASSERT_FALSE(entries.empty());
    std::set<std::string> seen;
    for (const auto& entry : entries) {
        const std::string where = entry.manifest + ":" + std::to_string(entry.line);
        EXPECT_EQ(kFolders.count(entry.folder), 1u) << where << ": unknown folder " << entry.folder;
        EXPECT_FALSE(entry.name.empty()) << where;
        EXPECT_TRUE(seen.insert(entry.folder + "/" + entry.name).second)
            << where << ": listed twice: " << entry.name;
    }
}

TEST(Manifest, EveryShippedNameIsBuilt) {
    ASSERT_FALSE(content_test::assetRoot().empty()) << "TESSARO_ASSETS is not set";
    for (const auto& entry : content_test::readManifests()) {
        if (entry.folder != "writable") {
            EXPECT_TRUE(content_test::isBuilt(entry))
                << entry.manifest << ":" << entry.line << ": " << entry.folder << "/" << entry.name
                << " is not in " << content_test::assetRoot();
        }
    }
}

TEST(Manifest, EveryAssetNameInTheCodeIsListed) {
    const auto missing = unlisted(assetLiteralsInGameCode(), content_test::readManifests());
    for (const auto& literal : missing) {
        ADD_FAILURE() << literal.where << ": \"" << literal.text << "\" is in no manifest";
    }
}

// The scan itself: it must find names the way code spells them and must not wave through a
// misspelt one, or the test above passes for the wrong reason.
TEST(Manifest, CodeScanFindsAndMatchesNames) {
    const std::string code = R"cpp(
        auto pot = "ingame/pot_blue.png";
        auto typo = "ingame/pot_bleu.png";  // "a.png"
        /* WSprite::create("ingame/example.png"); */ auto paths = "Resources_origin//";
        auto idle = "effect/blue_0%d.png";
        auto gone = "effect/navy_0%d.png";
        if (path.find(".mp3") != npos) {
        }
        auto font = "font/Riffic Free Medium.ttf";
        auto shown = "%s.png";
        auto score = "+%d";
        auto download = "img_download_%d.png";
    )cpp";
    const auto literals = assetLiteralsIn(code, "code.cpp");
    ASSERT_EQ(literals.size(), 7u);
    EXPECT_EQ(literals[0].where, "code.cpp:2");

    const auto entries = content_test::parseManifest(
        "# a comment\nResources_origin ingame/pot_blue.png\nResources_origin effect/blue_00.png\n"
        "Resources_origin effect/blue_01.png\nResources_origin font/Riffic Free Medium.ttf\n"
        "writable img_download_%d.png\n",
        "test.txt");
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[3].name, "font/Riffic Free Medium.ttf");

    std::vector<std::string> missing;
    for (const auto& literal : unlisted(literals, entries)) {
        missing.push_back(literal.text);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{"ingame/pot_bleu.png", "effect/navy_0%d.png"}));
}

}  // namespace
