// save-dump [--data DIR]: every entry of the saved store that the game knows, by its readable
// name, with the value the game reads from it, as one JSON object. The store is only read: a
// missing or damaged one is reported, never created or moved aside.
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <variant>

#include "engine/platform/FileUtils.h"
#include "engine/platform/StoreDatabase.h"
#include "game/level/MapReader.h"
#include "game/progress/DatabaseController.h"
#include "game/progress/GameFunction.h"
#include "game/progress/SavedKeys.h"
#include "game/protection/AssetCipher.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/HeadlessEngine.h"
#include "tools/tessaro-tool/ToolArguments.h"
#include "tools/tessaro-tool/ToolFiles.h"
#include "tools/tessaro-tool/ToolJson.h"

namespace tool {
namespace {

using engine::StoredType;
using engine::StoredValue;

constexpr const char* kStoreFile = "UserDefault.sqlite";

engine::StoredType storedTypeOf(SavedKeys::Type type) {
    switch (type) {
        case SavedKeys::Type::Integer:
            return StoredType::Integer;
        case SavedKeys::Type::Float:
            return StoredType::Float;
        case SavedKeys::Type::Flag:
            return StoredType::Bool;
        case SavedKeys::Type::Text:
            return StoredType::String;
    }
    return StoredType::Blob;
}

std::string floatText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

// What the game reads from the entry; null for a value it cannot read (another type, or a
// text that does not decipher), which it replaces with its default.
std::string valueJson(const SavedKeys::Entry& entry, const StoredValue& stored) {
    if (stored.type != storedTypeOf(entry.type)) {
        return "null";
    }
    switch (entry.type) {
        case SavedKeys::Type::Integer:
            return std::to_string(std::get<std::int64_t>(stored.value));
        case SavedKeys::Type::Flag:
            return std::get<std::int64_t>(stored.value) != 0 ? "true" : "false";
        case SavedKeys::Type::Float: {
            const auto value = static_cast<float>(std::get<double>(stored.value));
            // The special-item stock is kept disguised; the game reads it as a count.
            if (std::string(entry.name) == SavedKeys::kSpecialCount) {
                return std::to_string(DatabaseController::specialCountOf(value));
            }
            return floatText(value);
        }
        case SavedKeys::Type::Text: {
            std::string text = std::get<std::string>(stored.value);
            if (!text.empty() && !AssetCipher::getInstance().de_userdefault(text)) {
                return "null";
            }
            return jsonText(text);
        }
    }
    return "null";
}

struct NumberRange {
    int first;
    int last;
};

NumberRange numbersOf(SavedKeys::Range range, int levelCount) {
    switch (range) {
        case SavedKeys::Range::None:
            return {0, 0};
        case SavedKeys::Range::MissionLevels:
            return {1, levelCount};
        case SavedKeys::Range::Modes:
            return {2, 4};
        case SavedKeys::Range::Achievements:
            return {0, 62};
        case SavedKeys::Range::TopPlaces:
            return {1, SavedKeys::kTopPlaces};
    }
    return {0, -1};
}

// The mission levels the shipped content has, as the game reads them at start-up.
int shippedLevelCount() {
    if (!useGameAssets("save-dump")) {
        return 0;
    }
    const int count =
        MapReader::getInstance()->readerMapFile("config/config_quest.txt").getSetting("max_level");
    if (count < 1) {
        std::fprintf(stderr,
                     "save-dump: no level count in config/config_quest.txt; "
                     "mission stars left out\n");
    }
    return count;
}

}  // namespace

int runSaveDump(const Arguments& arguments) {
    ToolArguments args(arguments, {}, {"--data"});
    if (!args.ok() || !args.positionals().empty()) {
        std::fprintf(stderr, "usage: tessaro-tool save-dump [--data DIR]\n");
        return kBadUse;
    }
    std::string dir = args.has("--data") ? args.value("--data")
                                         : engine::FileUtils::getInstance()->getWritablePath();
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    ToolFiles files;
    std::string problem;
    const auto entries = engine::StoreDatabase::readOnly(dir + kStoreFile, problem);
    if (!entries) {
        std::fprintf(stderr, "save-dump: %s\n", problem.c_str());
        return kFinding;
    }
    const std::map<std::string, StoredValue> byKey(entries->begin(), entries->end());
    const int levelCount = shippedLevelCount();

    std::string json = "{";
    for (const SavedKeys::Entry& entry : SavedKeys::entries()) {
        const NumberRange numbers = numbersOf(entry.range, levelCount);
        for (int n = numbers.first; n <= numbers.last; ++n) {
            const std::string name = entry.range == SavedKeys::Range::None
                                         ? std::string(entry.name)
                                         : SavedKeys::name(entry.name, n);
            const auto found = byKey.find(entry.hashed ? GameFunction::_getKey(name) : name);
            if (found == byKey.end()) {
                continue;
            }
            json += (json.size() > 1 ? "," : "") + jsonText(name) + ":" +
                    valueJson(entry, found->second);
        }
    }
    std::printf("%s}\n", json.c_str());
    return kSuccess;
}

}  // namespace tool
