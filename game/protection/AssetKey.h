// The cipher key setting: TESSARO_ASSET_KEY from the environment, else the compiled-in default.
// Start-up and tessaro-tool both take the key from here, so they always agree.
//
//     AssetCipher::setKeyResources(protection::assetKey());
#pragma once

namespace protection {

// Resolved once; the text lives until the process ends, as setKeyResources requires.
const char* assetKey();

}  // namespace protection
