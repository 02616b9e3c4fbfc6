/*
 * Turns the manifest text files into a list of entries and tells whether the asset tree holds each
 * of them. readManifests sorts the files and hands their text to parseManifest, which notes the
 * file and line for messages; isBuilt then looks an entry up on disk. The source root is fixed at
 * compile time, while the asset root is read from the environment on each call.
 */
#include "tests/content/Manifest.h"

#include "game/protection/Md5_Extension.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace content_test {

fs::path sourceRoot() {
    return fs::path(TESSARO_SOURCE_DIR);
}

fs::path assetRoot() {
    const char* env = std::getenv("TESSARO_ASSETS");
    return env != nullptr ? fs::path(env) : fs::path();
}

std::string readFile(const fs::path& path) {
    // Binary mode keeps packed files byte for byte. A file that cannot be opened gives an empty
    // string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<ManifestEntry> parseManifest(std::string_view text, const std::string& manifest) {
    std::vector<ManifestEntry> entries;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto space = line.find(' ');
        ManifestEntry entry;
        entry.folder = line.substr(0, space);
        // the rest of the line is the name: font names hold spaces
        entry.name = space == std::string::npos ? std::string() : line.substr(space + 1);
        entry.manifest = manifest;
        entry.line = number;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<ManifestEntry> readManifests() {
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(sourceRoot() / "content/manifest")) {
        if (item.path().extension() == ".txt") {
            files.push_back(item.path());
        }
    }
    // Directory order is unspecified; sorting keeps the result the same on every machine.
    std::sort(files.begin(), files.end());
    std::vector<ManifestEntry> all;
    for (const auto& file : files) {
        auto entries = parseManifest(readFile(file), file.filename().string());
        all.insert(all.end(), entries.begin(), entries.end());
    }
    return all;
}

std::string md5Hex(std::string_view text) {
    return insideExtension::Md5_Extension::md5(text);
}

bool isBuilt(const ManifestEntry& entry) {
    const fs::path base = assetRoot() / entry.folder;
    return fs::is_regular_file(base / entry.name) ||
           fs::is_regular_file(base / (entry.name + ".pack")) ||
           fs::is_regular_file(base / (md5Hex(entry.name) + ".pack"));
}

}  // namespace content_test
