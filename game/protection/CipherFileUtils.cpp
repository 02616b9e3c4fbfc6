/*
 * Finds and reads assets that may be plain or enciphered. A read first resolves the requested name
 * to a full path, then loads the whole file, and readsAsStored() decides from both names whether
 * the bytes go through AssetCipher. Failure at any of these steps shows up as empty data, which is
 * what makes getDataFromFile() try the digest name.
 */
#include "game/protection/CipherFileUtils.h"

#include <optional>
#include <string_view>

#include "game/protection/AssetCipher.h"

namespace protection {
namespace {

constexpr const char* kPackEnding = ".pack";

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The endings that decide how a file is read belong to the file's own name: content installed
// under a folder such as /opt/games.pack/ is still plain.
bool nameContains(const std::string& path, const char* part) {
    const std::size_t slash = path.find_last_of('/');
    return contains(slash == std::string::npos ? path : path.substr(slash + 1), part);
}

std::string digestName(const std::string& filename) {
    return AssetCipher::md5Filename(filename) + kPackEnding;
}

}  // namespace

void CipherFileUtils::setKeyResources(const char* key) {
    AssetCipher::setKeyResources(key);
}

// Calls itself with the ".pack" names; the check for that ending stops the recursion after one
// level. For "map/map1.txt" the order is that name, "map/map1.txt.pack", then the MD5 of
// "map/map1.txt" plus ".pack". The digest is taken from the name as requested, without the added
// ending.
std::string CipherFileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    // The base class must be named here, or the call would come back to this override without end.
    std::string found = FileUtils::fullPathForFilename(filename);
    if (!found.empty() || nameContains(filename, kPackEnding)) {
        return found;
    }
    found = fullPathForFilename(filename + kPackEnding);
    if (!found.empty()) {
        return found;
    }
    return fullPathForFilename(digestName(filename));
}

engine::Data CipherFileUtils::readStored(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    return fullPath.empty() ? engine::Data() : readWholeFile(fullPath);
}

engine::Data CipherFileUtils::readDeciphered(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) {
        return {};
    }
    engine::Data bytes = readWholeFile(fullPath);
    if (bytes.empty() || readsAsStored(filename, fullPath)) {
        return bytes;
    }
    std::optional<engine::Data> plain = AssetCipher::decipher(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return plain ? std::move(*plain) : engine::Data();
}

// The lookup already falls back to the digest name when a file is missing; this second read also
// covers a file that was found but is empty or does not decipher, and a requested name that
// already contains ".pack".
engine::Data CipherFileUtils::getDataFromFile(const std::string& filename) const {
    engine::Data bytes = readDeciphered(filename);
    return bytes.empty() ? readDeciphered(digestName(filename)) : bytes;
}

// The writable directory is looked for in the requested name, the endings in the name of the file
// found. Endings match anywhere in that name, so "song.mp3.pack" is read as stored.
bool CipherFileUtils::readsAsStored(const std::string& filename,
                                    const std::string& fullPath) const {
    // What the game wrote or downloaded itself, sounds and fonts were never enciphered.
    return contains(filename, getWritablePath().c_str()) || nameContains(fullPath, ".mp3") ||
           nameContains(fullPath, ".ttf") || !nameContains(fullPath, kPackEnding);
}

// An empty result means the file is missing or has to be deciphered, so its path must not be
// opened directly.
std::string CipherFileUtils::pathReadAsStored(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    return !fullPath.empty() && readsAsStored(filename, fullPath) ? fullPath : std::string();
}

std::string CipherFileUtils::getStringFromFile(const std::string& filename) const {
    const engine::Data bytes = getDataFromFile(filename);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace protection
