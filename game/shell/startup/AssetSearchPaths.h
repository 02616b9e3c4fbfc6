// Where the game looks for its content under the asset root, in order: the pictures, sounds
// and data every language shares, then the English texts. Written once here for start-up, the
// tools and the tests.
//
//     engine::FileUtils::getInstance()->setSearchPaths(assetSearchPaths());
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> assetSearchPaths() {
    return {"Resources_origin//", "Resources_en//"};
}
