/*
 * Resolves the key on the first call, an empty environment variable counting as unset; later
 * changes to the environment have no effect.
 */
#include "game/protection/AssetKey.h"

#include <cstdlib>
#include <string>

#include "BuildSettings.h"

namespace protection {

const char* assetKey() {
    static const std::string key = [] {
        const char* value = std::getenv("TESSARO_ASSET_KEY");
        return std::string(value != nullptr && *value != '\0' ? value : build_settings::kAssetKey);
    }();
    return key.c_str();
}

}  // namespace protection
