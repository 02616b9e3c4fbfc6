// pack FILE [--digest] [--out DIR]: enciphers FILE under the key setting as FILE.pack, or with
// --digest under the digest of FILE as written (the asset name the game asks for) + ".pack".
// The output lands in DIR, by default beside FILE.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "game/protection/AssetCipher.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/ToolArguments.h"
#include "tools/tessaro-tool/ToolFiles.h"

namespace tool {

int runPack(const Arguments& arguments) {
    const ToolArguments args(arguments, {"--digest"}, {"--out"});
    if (!args.ok() || args.positionals().size() != 1) {
        std::fprintf(stderr, "usage: tessaro-tool pack FILE [--digest] [--out DIR]%s%s\n",
                     args.ok() ? "" : ": ", args.error().c_str());
        return kBadUse;
    }
    const std::string& file = args.positionals().front();
    ToolFiles files;
    const std::optional<engine::Data> plain = ToolFiles::readPlain(file, "pack");
    if (!plain) {
        return kFinding;
    }
    // The game treats an empty asset as missing, and no cipher text holds zero bytes.
    if (plain->empty()) {
        std::fprintf(stderr, "pack: %s is empty; an empty asset ships as missing\n", file.c_str());
        return kFinding;
    }
    const std::filesystem::path source(file);
    const std::string name = args.has("--digest") ? AssetCipher::md5Filename(file) + ".pack"
                                                  : source.filename().string() + ".pack";
    const std::filesystem::path folder =
        args.has("--out") ? std::filesystem::path(args.value("--out")) : source.parent_path();
    const std::string target = (folder / name).string();
    const engine::Data packed = AssetCipher::encipher(
        std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
    if (!ToolFiles::writePlain(target, packed)) {
        return kFinding;
    }
    std::printf("%s\n", target.c_str());
    return kSuccess;
}

}  // namespace tool
