// The built sounds, maps, configuration files and text table, read the way the game reads them:
// sounds through the real mixer, maps and the text table by their file formats, enciphered
// files through the packing tool.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/MapFormat.h"
#include "game/level/MapReader.h"
#include "game/libs/WSupport.h"
#include "game/libs/WXmlReader.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/AssetKey.h"
#include "game/protection/Md5_Extension.h"
#include "tests/content/Manifest.h"

namespace fs = std::filesystem;
using content_test::ManifestEntry;

namespace {

// Matches the prefix only at the start of the name and keeps the manifest's order; an empty prefix
// selects everything in data.txt.
std::vector<ManifestEntry> dataEntries(const std::string& prefix) {
    std::vector<ManifestEntry> found;
    for (auto& entry : content_test::readManifests()) {
        if (entry.manifest == "data.txt" && entry.name.rfind(prefix, 0) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The digest covers the name as the game asks for it, subfolder included, but not the Resources
// folder.
std::string digestName(const std::string& name) {
    return insideExtension::Md5_Extension::md5(name) + ".pack";
}

// The file under the name the game finds: plain, NAME.pack, or DIGEST.pack in the folder's root.
std::optional<fs::path> shippedPath(const ManifestEntry& entry) {
    const fs::path base = content_test::assetRoot() / entry.folder;
    // The first candidate that exists wins, so the plain file comes before a packed one.
    for (const fs::path& candidate :
         {base / entry.name, base / (entry.name + ".pack"), base / (digestName(entry.name))}) {
        if (fs::is_regular_file(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The text the game reads: a packed file is deciphered by the game's own cipher under the key
// the game starts with.
std::string readAsGame(const ManifestEntry& entry) {
    // Failures are recorded with ADD_FAILURE because a function that returns a value cannot use
    // ASSERT. The caller goes on with an empty text and the test still fails.
    const auto path = shippedPath(entry);
    if (!path) {
        ADD_FAILURE() << entry.name << " is not built";
        return {};
    }
    const std::string bytes = content_test::readFile(*path);
    if (path->extension() != ".pack") {
        return bytes;
    }
    const auto plain = AssetCipher::decipher(bytes, protection::assetKey());
    if (!plain) {
        ADD_FAILURE() << *path << " does not decipher";
        return {};
    }
    return std::string(plain->begin(), plain->end());
}

// A map or configuration file as the game reads it, with the number of cells on each grid
// line (top first), which the reader's wrapping would otherwise hide.
struct ShippedMap {
    MapConfig config;
    std::map<MapFormat::Section, std::vector<std::size_t>> lineCells;
};

// Goes over the text twice: the game's reader gives the values, and the walk counts the cells of
// each grid line as written. Lines without a row number and the Item section are left out of the
// count.
ShippedMap readMap(const std::string& text) {
    ShippedMap map{MapReader::getInstance()->readerMapText(text), {}};
    MapFormat::walk(text, [&map](const MapFormat::Line& line) {
        if (line.row >= 0 && line.section != MapFormat::Section::Item) {
            map.lineCells[line.section].push_back(WSupport::split(line.text, '|').size());
        }
    });
    // The reader keeps a line that is not key:value under key "" (or quest code 0).
    EXPECT_EQ(map.config._mapSetting.count(""), 0u) << "a settings line is not key:value";
    EXPECT_EQ(map.config._mapQuest.count(0), 0u) << "a quest line is not code:count";
    return map;
}

// A column or cell that the grid does not hold reads as 0, the same as a cell with nothing on it,
// and looking it up adds nothing to the grid.
int cellOf(const MapGrid& grid, int x, int y) {
    const auto column = grid.find(x);
    if (column == grid.end()) {
        return 0;
    }
    const auto cell = column->second.find(y);
    return cell == column->second.end() ? 0 : cell->second;
}

class DataContent : public ::testing::Test {
  protected:
    // Reports an unset asset root by itself, before the tests look for single files.
    static void SetUpTestSuite() { ASSERT_FALSE(content_test::assetRoot().empty()); }
};

// Opens the real mixer around each test. Decoded samples come in the mixer's own rate and channel
// count, so the helpers calculate with the values read back here.
class SoundContent : public DataContent {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        // The device may grant something other than what was asked for, so the rate and channels
        // are queried. The format has to be signed 16 bit, because decode reads the buffer as
        // int16_t.
        Mix_QuerySpec(&rate_, &format_, &channels_);
        ASSERT_EQ(format_, AUDIO_S16SYS);
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    struct Decoded {
        std::vector<int16_t> samples;  // interleaved, the mixer's channel count
        double seconds = 0;
    };

    // Mix_LoadWAV converts to the open mixer's format, and `alen` counts bytes. Two seconds in
    // stereo at 44100 are 352800 bytes, or 176400 samples; divided by 2 channels and the rate,
    // that gives 2 s again. The samples are copied out before the chunk is freed.
    std::optional<Decoded> decode(const fs::path& path) const {
        Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
        if (chunk == nullptr) {
            return std::nullopt;
        }
        Decoded decoded;
        const auto* data = reinterpret_cast<const int16_t*>(chunk->abuf);
        decoded.samples.assign(data, data + chunk->alen / sizeof(int16_t));
        decoded.seconds = static_cast<double>(decoded.samples.size()) / channels_ / rate_;
        Mix_FreeChunk(chunk);
        return decoded;
    }

    // Sign changes per second of the first channel over a stretch, a stand-in for pitch.
    double crossingsPerSecond(const Decoded& d, double from, double to) const {
        // A plain tone changes sign twice per cycle, so 440 Hz reads as 880. The end is cut to the
        // sound's length; the start must lie inside the sound.
        const auto first = static_cast<std::size_t>(from * rate_);
        const auto last = std::min(d.samples.size() / static_cast<std::size_t>(channels_),
                                   static_cast<std::size_t>(to * rate_));
        int changes = 0;
        for (std::size_t i = first + 1; i < last; ++i) {
            const int16_t a = d.samples[(i - 1) * static_cast<std::size_t>(channels_)];
            const int16_t b = d.samples[i * static_cast<std::size_t>(channels_)];
            // Zero counts as positive, so digital silence gives no changes.
            changes += (a < 0) != (b < 0) ? 1 : 0;
        }
        return changes / (static_cast<double>(last - first) / rate_);
    }

    // A music loop runs from its last sample into its first: no silence on either side of the
    // seam (the decoder keeps exactly the encoded samples) and no jump larger than the music's
    // own steps from one sample to the next.
    void expectSeamlessLoop(const Decoded& d, const std::string& name) const {
        // A frame is one sample for each channel. At 44100 the 20 ms window is 882 frames.
        const auto frames = d.samples.size() / static_cast<std::size_t>(channels_);
        const std::size_t window = static_cast<std::size_t>(rate_ / 50);  // 20 ms
        // Keeps the opening and closing windows apart, and `frames - window` from wrapping below
        // zero.
        ASSERT_GT(frames, 4 * window) << name;
        // Mean power of the first channel in dB against full scale. The tiny addend keeps the
        // logarithm finite, so pure silence reads -120. The limit of -60 is an average level of
        // about 33 out of 32768.
        const auto power = [&](std::size_t from) {
            double sum = 0;
            for (std::size_t i = from; i < from + window; ++i) {
                const double v = d.samples[i * static_cast<std::size_t>(channels_)] / 32768.0;
                sum += v * v;
            }
            return 10 * std::log10(sum / static_cast<double>(window) + 1e-12);
        };
        EXPECT_GT(power(0), -60.0) << name << " opens with a gap";
        EXPECT_GT(power(frames - window), -60.0) << name << " closes with a gap";
        // Each channel is held to its own movement: the biggest step within its last 20 ms,
        // doubled, with 200 as the least allowance. A biggest step of 500 permits a seam of 1000,
        // and one of 40 permits 200.
        for (int c = 0; c < channels_; ++c) {
            const auto at = [&](std::size_t frame) {
                return static_cast<int>(d.samples[frame * static_cast<std::size_t>(channels_) +
                                                  static_cast<std::size_t>(c)]);
            };
            int biggest = 0;
            for (std::size_t i = frames - window; i + 1 < frames; ++i) {
                biggest = std::max(biggest, std::abs(at(i + 1) - at(i)));
            }
            EXPECT_LE(std::abs(at(0) - at(frames - 1)), std::max(200, 2 * biggest))
                << name << " jumps at its seam";
        }
    }

    int rate_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
};

// Walks the manifest rather than the folder, so a listed sound that was not built fails. The count
// at the end notices entries that drop out of the list.
TEST_F(SoundContent, EverySoundDecodesUnclippedAndEffectsStayShort) {
    int sounds = 0;
    for (const auto& entry : content_test::readManifests()) {
        if (entry.manifest != "data.txt" || !endsWith(entry.name, ".mp3")) {
            continue;
        }
        ++sounds;
        const auto path = shippedPath(entry);
        ASSERT_TRUE(path) << entry.name;
        const auto decoded = decode(*path);
        ASSERT_TRUE(decoded) << entry.name << ": " << Mix_GetError();
        const bool music = entry.name.rfind("music/", 0) == 0;
        if (music) {
            EXPECT_GE(decoded->seconds, 90.0) << entry.name;
            EXPECT_LE(decoded->seconds, 130.0) << entry.name;  // the encoder pads a frame
            // Music is loaded a second time through the mixer's music interface, since decoding it
            // as a chunk does not show that it opens as a track.
            Mix_Music* track = Mix_LoadMUS(path->string().c_str());
            EXPECT_NE(track, nullptr) << entry.name << ": " << Mix_GetError();
            Mix_FreeMusic(track);
        } else {
            EXPECT_GT(decoded->seconds, 0.05) << entry.name;
            EXPECT_LT(decoded->seconds, 6.0) << entry.name;
        }
        // The peak is taken over both ends of the wave and every channel. Full scale is 32768, so
        // 3000 is about 21 dB below it.
        int peak = 0;
        for (int16_t s : decoded->samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_LT(peak, 32000) << entry.name << " clips";
        EXPECT_GT(peak, 3000) << entry.name << " is nearly silent";
        // Music leaves here: its ends must not be silent, which is the reverse of what the edge
        // check for effects asks.
        if (music) {
            expectSeamlessLoop(*decoded, entry.name);
            continue;
        }
        // An effect must start and end in silence, or it clicks.
        const std::size_t edge = static_cast<std::size_t>(channels_) * 8;
        // Looks at eight frames from each end, sixteen samples in stereo, which is under 0.2 ms at
        // 44100.
        for (std::size_t i = 0; i < edge; ++i) {
            EXPECT_LT(std::abs(decoded->samples[i]), 600) << entry.name << " starts with a click";
            EXPECT_LT(std::abs(decoded->samples[decoded->samples.size() - 1 - i]), 600)
                << entry.name << " ends with a click";
        }
    }
    EXPECT_EQ(sounds, 39);
}

// A sound's loudness as the broadcast measure gives it (ffmpeg's EBU R128 filter): the
// integrated loudness of a sound of 400 ms or more, the loudest momentary reading of a shorter
// one, with its sample peak.
struct Loudness {
    // A floor below real readings, so the search for the loudest moment can start from it.
    double lufs = -120;
    double peakDb = 0;
};

// Runs ffmpeg, whose report goes to stderr and is therefore redirected into the pipe. The result
// is empty when the program cannot be started, ends with an error or prints no summary.
std::optional<Loudness> measureLoudness(const fs::path& path, double seconds) {
    const std::string command = "ffmpeg -nostats -hide_banner -v verbose -i '" + path.string() +
                                "' -af ebur128=peak=sample:framelog=verbose -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    // A line longer than the buffer arrives in pieces, and appending them joins it again.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    if (pclose(pipe) != 0) {
        return std::nullopt;
    }
    // Searches from the end, because the readings logged along the way use the same labels as the
    // closing summary. The conversion skips spaces and stops at the unit, so "I: -16.3 LUFS" gives
    // -16.3.
    const auto lastNumberAfter = [&out](const std::string& label) -> std::optional<double> {
        const auto at = out.rfind(label);
        if (at == std::string::npos) {
            return std::nullopt;
        }
        return std::strtod(out.c_str() + at + label.size(), nullptr);
    };
    Loudness found;
    const auto integrated = lastNumberAfter("I:");
    const auto peak = lastNumberAfter("Peak:");
    if (!integrated || !peak) {
        return std::nullopt;
    }
    found.peakDb = *peak;
    found.lufs = *integrated;
    // The integrated measure works on blocks of 400 ms, so a shorter sound has no usable value and
    // its loudest momentary reading is taken instead.
    if (seconds < 0.4) {
        found.lufs = -120;
        for (auto at = out.find(" M:"); at != std::string::npos; at = out.find(" M:", at + 1)) {
            found.lufs = std::max(found.lufs, std::strtod(out.c_str() + at + 3, nullptr));
        }
    }
    return found;
}

// Measures everything first and compares afterwards, because each limit hangs on the median of the
// effects.
TEST_F(SoundContent, TheMixKeepsTheMusicUnderTheEffectsAndTheMatchAndWarningsOnTop) {
    std::map<std::string, Loudness> effects, music;
    for (const auto& entry : content_test::readManifests()) {
        if (entry.manifest != "data.txt" || !endsWith(entry.name, ".mp3")) {
            continue;
        }
        const auto path = shippedPath(entry);
        ASSERT_TRUE(path) << entry.name;
        const auto decoded = decode(*path);
        ASSERT_TRUE(decoded) << entry.name;
        const auto measured = measureLoudness(*path, decoded->seconds);
        ASSERT_TRUE(measured) << entry.name << ": ffmpeg could not measure it (is it installed?)";
        EXPECT_LT(measured->peakDb, -0.5) << entry.name << " clips";
        (entry.name.rfind("music/", 0) == 0 ? music : effects)[entry.name] = *measured;
    }
    ASSERT_FALSE(effects.empty());
    ASSERT_FALSE(music.empty());
    std::vector<double> levels;
    for (const auto& [name, sound] : effects) {
        levels.push_back(sound.lufs);
    }
    std::sort(levels.begin(), levels.end());
    // With an even number of effects this is the upper of the middle two. One very loud or faint
    // effect hardly moves it, as it would an average.
    const double median = levels[levels.size() / 2];
    for (const auto& [name, sound] : effects) {
        EXPECT_NEAR(sound.lufs, median, 3.0) << name << " stands out of the effects' mix";
    }
    // What the player must not miss: the match landing and the clock's warnings.
    for (const std::string name : {"sound/snd_object_fell_1.mp3", "sound/snd_object_fell_2.mp3",
                                   "sound/snd_object_fell_3.mp3", "sound/snd_object_fell_4.mp3",
                                   "sound/snd_object_fell_5.mp3", "sound/snd_warning.mp3",
                                   "sound/snd_nearly_time_out.mp3"}) {
        // Checked before the lookup, since the map's [] would add a missing name with the floor
        // value and blame its loudness.
        ASSERT_EQ(effects.count(name), 1u) << name;
        EXPECT_GE(effects[name].lufs, median) << name << " sinks under the other effects";
    }
    // With a median of -18, effects may lie from -21 to -15, the match and warning sounds at -18
    // or above, and music from -30 to -24.
    for (const auto& [name, track] : music) {
        EXPECT_LE(track.lufs, median - 6.0) << name << " would drown the effects";
        EXPECT_GE(track.lufs, median - 12.0) << name << " is too faint to carry";
    }
}

// Each sound must read more than 3 % higher than the one before, about half a semitone. The first
// only has to read above zero.
TEST_F(SoundContent, FallingSoundsRiseInPitch) {
    double previous = 0;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "sound/snd_object_fell_" + std::to_string(i) + ".mp3";
        // The entry is made by hand; finding the file uses only its folder and name.
        const auto path = shippedPath({"Resources_origin", name, "data.txt", 0});
        ASSERT_TRUE(path) << name;
        const auto decoded = decode(*path);
        ASSERT_TRUE(decoded) << name;
        // The same stretch is measured in each sound, which makes the readings comparable.
        const double pitch = crossingsPerSecond(*decoded, 0.08, 0.25);
        EXPECT_GT(pitch, previous * 1.03) << name << " is not higher than the one before";
        previous = pitch;
    }
}

// The number of missions comes from the shipped configuration, so the tests follow it when
// missions are added.
int questLevels() {
    return readMap(readAsGame({"Resources_origin", "config/config_quest.txt", "data.txt", 0}))
        .config.getSetting("max_level");
}

// The numbering runs on across the kinds: scores are 1 to 38, specials 39 to 48, levels 49 to 55
// and fire 56 to 63. Index 38 thus gives "achievement_special_39".
TEST_F(DataContent, TextTableHoldsEveryAchievement) {
    const auto table =
        WXmlReader::parseTable(readAsGame({"Resources_en", "strings.data", "data.txt", 0}));
    const int levels = questLevels();
    // A kind not met yet reads as 0, so its first target has to be at least 1.
    std::map<std::string, int> lastTarget;
    for (int i = 0; i < 63; ++i) {
        const std::string kind = i <= 37   ? "score"
                                 : i <= 47 ? "special"
                                 : i <= 54 ? "level"
                                           : "fire";
        const std::string key = "achievement_" + kind + "_" + std::to_string(i + 1);
        for (const char* field : {"_name", "_des", "_reward", "_mission"}) {
            // Fatal, because `at` on the following lines throws for a key that is not there.
            ASSERT_EQ(table.count(key + field), 1u) << key + field;
            EXPECT_FALSE(table.at(key + field).empty()) << key + field;
            EXPECT_EQ(table.at(key + field).find('\n'), std::string::npos) << key + field;
        }
        const int target = std::atoi(table.at(key + "_mission").c_str());
        EXPECT_GT(target, lastTarget[kind]) << key << ": targets of a kind must rise";
        // Integer arithmetic: after a target of 50 the next must be at least 55. The first rung
        // has nothing to be measured against and is skipped.
        if (kind == "score" && lastTarget[kind] > 0) {
            // A rung close to the last is no new goal: one game would take both.
            EXPECT_GE(target, lastTarget[kind] * 11 / 10) << key << ": a rung crowds the last";
        }
        // The number reads as every number the game writes, and its word agrees with it.
        const std::string& description = table.at(key + "_des");
        EXPECT_NE(description.find(WSupport::groupDigits(target)), std::string::npos)
            << description;
        // Looks for plural endings that a target of one must not have.
        if (target == 1) {
            EXPECT_EQ(description.find("ies "), std::string::npos) << description;
            EXPECT_EQ(description.find("specials"), std::string::npos) << description;
        }
        lastTarget[kind] = target;
        // A rung a median game takes pays nothing (its reward box is hidden), never less.
        EXPECT_GE(std::atoi(table.at(key + "_reward").c_str()), 0) << key;
        if (kind == "level") {
            EXPECT_LE(target, levels) << key << " asks for a mission that does not exist";
        }
    }
    // The loop above sees only the keys it expects; the exact total of 252 also catches surplus
    // ones.
    const auto achievementKeys = std::count_if(table.begin(), table.end(), [](const auto& pair) {
        return pair.first.rfind("achievement_", 0) == 0;
    });
    EXPECT_EQ(achievementKeys, 63 * 4);
}

// What one map holds, checked against what the board can do with it.
void checkMap(const ShippedMap& map, const std::string& name, std::set<int>& questCodes,
              std::set<int>& overlays, bool& holes, bool& drop) {
    // The sets and flags passed in gather over the whole run of maps and are judged by the caller.
    // A failed ASSERT leaves only this function, so the maps after it are still checked.
    const std::map<std::string, int>& s = map.config._mapSetting;
    for (const char* key : {"width", "height", "turn_play", "star_2", "star_3", "drop_enable"}) {
        ASSERT_EQ(s.count(key), 1u) << name << " lacks " << key;
    }
    const int w = s.at("width"), h = s.at("height");
    EXPECT_TRUE(w >= 5 && w <= 8 && h >= 6 && h <= 8) << name << " is " << w << "x" << h;
    // Strictly rising and below the turns given: 30 turns with stars at 8 and 15 pass, while a
    // third star at 30 does not.
    EXPECT_TRUE(0 < s.at("star_2") && s.at("star_2") < s.at("star_3") &&
                s.at("star_3") < s.at("turn_play"))
        << name << ": stars out of order";
    EXPECT_TRUE(!map.config._mapQuest.empty() && map.config._mapQuest.size() <= 4) << name;
    int colours = 0;
    // Counts the colours a map starts with, which are the item settings other than 0.
    for (int c = 1; c <= 7; ++c) {
        colours += map.config.getSetting("item_" + std::to_string(c)) != 0;
    }
    EXPECT_GE(colours, 4) << name;
    // Uses the counts taken from the raw lines, because a row that is too short would look like
    // empty cells once read into the grid.
    for (const MapFormat::Section section : {MapFormat::Section::Drop, MapFormat::Section::Break}) {
        const auto found = map.lineCells.find(section);
        ASSERT_TRUE(found != map.lineCells.end()) << name << " lacks " << MapFormat::name(section);
        ASSERT_EQ(found->second.size(), static_cast<std::size_t>(h)) << name;
        for (std::size_t r = 0; r < found->second.size(); ++r) {
            ASSERT_EQ(found->second[r], static_cast<std::size_t>(w)) << name << " row " << r;
        }
    }
    std::map<int, int> overlayCount;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int hole = cellOf(map.config._mapDrop, x, y);
            const int overlay = cellOf(map.config._mapBreak, x, y);
            EXPECT_TRUE(hole == 0 || hole == 1) << name;
            EXPECT_TRUE(overlay >= 0 && overlay <= 5) << name;
            EXPECT_FALSE(hole != 0 && overlay != 0) << name << ": an overlay on a hole";
            holes = holes || hole != 0;
            // Only cells that exist are counted, by the overlay they carry; index 0 collects the
            // bare ones.
            overlayCount[overlay] += hole == 0;
            if (hole == 0 && overlay != 0) {
                overlays.insert(overlay);
            }
        }
    }
    // Ties each breaking quest to the overlays that count for it. With six cells of overlay 3 and
    // four of overlay 4, quest 32 may ask for up to 10. Overlay 2 counts for none of them.
    const std::map<int, int> breakable = {
        {31, overlayCount[1]}, {32, overlayCount[3] + overlayCount[4]}, {33, overlayCount[5]}};
    for (const auto& [code, count] : map.config._mapQuest) {
        EXPECT_GT(count, 0) << name;
        questCodes.insert(code);
        // Codes outside the table have no fixed supply on the map, so only their positive count is
        // checked.
        if (breakable.count(code) != 0) {
            EXPECT_LE(count, breakable.at(code)) << name << ": more to break than the map holds";
        }
    }
    // Holds in both directions: quest 21 without the setting fails, and so does the setting
    // without the quest.
    EXPECT_EQ(map.config._mapQuest.count(21) != 0, s.at("drop_enable") != 0)
        << name << ": scients come with drop_enable";
    drop = drop || s.at("drop_enable") != 0;
}

// Each map is checked alone by checkMap, and then the whole set is checked for covering every
// feature.
TEST_F(DataContent, MapsHoldTheirKeysStayOnTheBoardAndCoverEveryFeature) {
    const auto maps = dataEntries("map/");
    const int levels = questLevels();
    EXPECT_GE(levels, 60);
    // Together with the loop by number this rules out gaps: the count must agree, and every number
    // from 1 to max_level must have its file.
    EXPECT_EQ(static_cast<int>(maps.size()), levels) << "max_level differs from the maps listed";
    std::set<int> questCodes, overlays;
    std::vector<int> taught;
    bool holes = false, drop = false;
    for (int level = 1; level <= levels; ++level) {
        const std::string name = "map/map" + std::to_string(level) + ".txt";
        const auto map = readMap(readAsGame({"Resources_origin", name, "data.txt", 0}));
        checkMap(map, name, questCodes, overlays, holes, drop);
        // A value of 0 introduces nothing and is left out of the list.
        if (const int element = map.config.getSetting("teach"); element != 0) {
            taught.push_back(element);
        }
    }
    // Every special a quest asks for, every tile and the scient are introduced once each.
    std::sort(taught.begin(), taught.end());
    // The list is a sorted vector and not a set, so an element taught twice fails just as one left
    // out does.
    EXPECT_EQ(taught, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Codes 22 and 23 are left out: clocks belong to the time game, butterflies to the hunt.
    EXPECT_EQ(questCodes,
              (std::set<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 21, 24, 31, 32, 33}));
    // Equality works both ways: an overlay that no map uses fails here.
    EXPECT_EQ(overlays, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(holes);
    EXPECT_TRUE(drop);
}

TEST_F(DataContent, ModeFilesHoldWhatEachModeReads) {
    // Returns a copy of the settings. The checks may therefore use [], where a missing key reads
    // as 0 and fails the test for a positive value.
    auto read = [](const std::string& name) {
        return readMap(readAsGame({"Resources_origin", "config/" + name, "data.txt", 0}))
            .config._mapSetting;
    };
    for (const char* name : {"config.txt", "config_classic.txt", "config_chronos.txt",
                             "config_quest.txt", "config_special.txt"}) {
        auto s = read(name);
        EXPECT_GT(s["score_origin"], 0) << name;
        EXPECT_GT(s["score_add_more"], 0) << name;
    }
    for (const char* name :
         {"config_classic.txt", "config_chronos.txt", "config_quest.txt", "config_special.txt"}) {
        auto s = read(name);
        // Each threshold must exceed the one before it, and the first must exceed 0.
        for (int step = 1; step <= 4; ++step) {
            const int here = s["level_" + std::to_string(step) + "_effect_score"];
            EXPECT_GT(here,
                      step == 1 ? 0 : s["level_" + std::to_string(step - 1) + "_effect_score"])
                << name << ": praise thresholds must rise";
        }
    }
    auto chronos = read("config_chronos.txt");
    EXPECT_GT(chronos["time_add"], 0);
    EXPECT_GT(chronos["max_time_level_1"], 0);
    // Looks at the score of this level and the time of the next, which is why the time of level 1
    // is checked before the loop. With max_level 3 it covers scores 1 and 2 and times 2 and 3.
    for (int level = 1; level < chronos["max_level"]; ++level) {
        const auto n = std::to_string(level);
        EXPECT_GT(chronos["score_level_" + n],
                  level == 1 ? 0 : chronos["score_level_" + std::to_string(level - 1)]);
        EXPECT_GT(chronos["max_time_level_" + std::to_string(level + 1)], 0)
            << "level " << level + 1;
    }
    auto classic = read("config_classic.txt");
    // Collects the colours present from the start and then those unlocked on the way, up to the
    // first level without a score to reach. Starting with five and unlocking the other two gives
    // seven.
    std::set<int> colours;
    for (int c = 1; c <= 7; ++c) {
        if (classic["item_" + std::to_string(c)] != 0) {
            colours.insert(c);
        }
    }
    for (int level = 1; classic["score_up_level_" + std::to_string(level)] != 0; ++level) {
        colours.insert(classic["unlock_level_" + std::to_string(level)]);
    }
    // A level that unlocks nothing contributes 0, which is not a colour.
    colours.erase(0);
    EXPECT_EQ(colours.size(), 7u) << "classic never reaches all seven colours";
}

// Gathers the packed entries first, because a build may also ship its data plain, and then there
// is nothing to decipher.
TEST_F(DataContent, PackedFilesDecipherBackToTheirSources) {
    std::vector<ManifestEntry> packed;
    int digestNamed = 0;
    for (const auto& entry : dataEntries("")) {
        const auto path = shippedPath(entry);
        if (path && path->extension() == ".pack") {
            packed.push_back(entry);
            // The comparison adds 1 for a file found under its digest and 0 for one that kept its
            // name.
            digestNamed += path->filename() == digestName(entry.name);
            EXPECT_FALSE(fs::exists(content_test::assetRoot() / entry.folder / entry.name))
                << entry.name << " ships both plain and packed";
        }
    }
    if (packed.empty()) {
        GTEST_SKIP() << "this build ships its data plain";
    }
    // Maps and configuration files are the packed kinds, so the number must equal theirs together;
    // sounds and the text table are not among them.
    EXPECT_EQ(packed.size(), dataEntries("map/").size() + dataEntries("config/").size());
    EXPECT_EQ(digestNamed, 1) << "exactly one file ships under its digest name";
    for (const auto& entry : packed) {
        const std::string text = readAsGame(entry);
        // Configuration files are compared byte for byte with their sources. For maps the opening
        // words are enough, since a wrong key would not produce them.
        if (entry.name.rfind("config/", 0) == 0) {
            EXPECT_EQ(text, content_test::readFile(content_test::sourceRoot() / "content/data" /
                                                   entry.name))
                << entry.name;
        } else {
            EXPECT_EQ(text.rfind("// Mission ", 0), 0u) << entry.name << " does not decipher";
        }
    }
}

}  // namespace
