// The content manifests (content/manifest/*.txt) and the built asset tree, as the content
// tests see them. A manifest line is "<folder> <name>": the folder is Resources_origin or
// Resources_en for built content, or "writable" for a name the game writes at run time and
// never ships. A name is written as the game asks for it, spaces included.
//
//     for (const auto& entry : content_test::readManifests())
//         EXPECT_TRUE(content_test::isBuilt(entry)) << entry.name;
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content_test {

struct ManifestEntry {
    std::string folder;
    std::string name;
    std::string manifest;  // the file it came from, for messages
    int line = 0;
};

std::filesystem::path sourceRoot();
// TESSARO_ASSETS, the root holding Resources_origin/ and Resources_en/; empty when unset.
std::filesystem::path assetRoot();
std::string readFile(const std::filesystem::path& path);

// Every entry of every manifest, in file then line order.
std::vector<ManifestEntry> readManifests();
std::vector<ManifestEntry> parseManifest(std::string_view text, const std::string& manifest);

// The 32-digit digest name an asset may ship under as "<digest>.pack".
std::string md5Hex(std::string_view text);

// True when the built tree holds the entry the way the game would find it: the plain name,
// the name with ".pack", or its digest with ".pack".
bool isBuilt(const ManifestEntry& entry);

}  // namespace content_test
