// digest NAME: the 32-digit digest name under which the asset NAME may ship (add ".pack").
#include <cstdio>

#include "game/protection/AssetCipher.h"
#include "tools/tessaro-tool/Commands.h"

namespace tool {

int runDigest(const Arguments& arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: tessaro-tool digest NAME\n");
        return kBadUse;
    }
    std::printf("%s\n", AssetCipher::md5Filename(arguments.front()).c_str());
    return kSuccess;
}

}  // namespace tool
