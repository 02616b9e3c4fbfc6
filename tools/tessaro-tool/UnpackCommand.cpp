// unpack FILE.pack [--out PATH]: deciphers a packed asset under the key setting, by default
// into FILE without its ".pack" ending.
#include <cstdio>
#include <string_view>

#include "game/protection/AssetCipher.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/ToolArguments.h"
#include "tools/tessaro-tool/ToolFiles.h"

namespace tool {

// Works through arguments, reading, deciphering and writing in that order, and the first step to
// fail ends the run. Bad arguments give kBadUse, while a failed read, decipher or write gives
// kFinding. The target path reaches stdout only after the write has succeeded.
int runUnpack(const Arguments& arguments) {
    const ToolArguments args(arguments, {}, {"--out"});
    constexpr std::string_view kEnding = ".pack";
    const bool oneFile = args.ok() && args.positionals().size() == 1;
    const std::string file = oneFile ? args.positionals().front() : std::string();
    // The size must exceed the ending's, so a file called just ".pack" does not count and can't
    // yield an empty target name.
    const bool packName = file.size() > kEnding.size() && file.ends_with(kEnding);
    if (!oneFile || (!packName && !args.has("--out"))) {
        std::fprintf(stderr, "usage: tessaro-tool unpack FILE.pack [--out PATH]%s%s\n",
                     args.ok() ? "" : ": ", args.error().c_str());
        return kBadUse;
    }
    ToolFiles files;
    const std::optional<engine::Data> packed = ToolFiles::readPlain(file, "unpack");
    if (!packed) {
        return kFinding;
    }
    const std::optional<engine::Data> plain = AssetCipher::decipher(
        std::string_view(reinterpret_cast<const char*>(packed->data()), packed->size()));
    if (!plain) {
        std::fprintf(stderr, "unpack: %s does not decipher under this key\n", file.c_str());
        return kFinding;
    }
    // Without --out the check above has already required the ending, so the subtraction can't
    // wrap: "map.pack" keeps 8 - 5 = 3 characters, "map".
    const std::string target =
        args.has("--out") ? args.value("--out") : file.substr(0, file.size() - kEnding.size());
    if (!ToolFiles::writePlain(target, *plain)) {
        return kFinding;
    }
    std::printf("%s\n", target.c_str());
    return kSuccess;
}

}  // namespace tool
