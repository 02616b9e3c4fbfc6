// The file access the game runs on: the engine's lookup and whole-file reads, extended so that
// assets may ship enciphered. A name not found is retried as name + ".pack" and then as its
// digest name + ".pack"; a file found under a ".pack" path is deciphered with the cipher key.
// Sounds, fonts and files in the writable directory are always read as stored.
//
//     engine::FileUtils::setInstance(std::make_unique<protection::CipherFileUtils>());
//     protection::CipherFileUtils::setKeyResources(protection::assetKey());
//     std::string map = engine::FileUtils::getInstance()->getStringFromFile("map/map1.txt");
#pragma once

#include <string>

#include "engine/platform/FileUtils.h"

namespace protection {

class CipherFileUtils : public engine::FileUtils {
  public:
    CipherFileUtils() = default;

    // Forwards to AssetCipher::setKeyResources; the text must live until the process ends.
    static void setKeyResources(const char* key);

    std::string fullPathForFilename(const std::string& filename) const override;
    // A read that yields nothing is retried under the digest name + ".pack".
    engine::Data getDataFromFile(const std::string& filename) const override;
    std::string getStringFromFile(const std::string& filename) const override;
    // Sounds, fonts, the game's own files and any file not under a ".pack" name.
    std::string pathReadAsStored(const std::string& filename) const override;

    // One lookup and one read of the requested name, deciphered where the rules say so;
    // empty when missing, unreadable or not decipherable.
    engine::Data readDeciphered(const std::string& filename) const;
    // One lookup and one read, never deciphered.
    engine::Data readStored(const std::string& filename) const;

  private:
    bool readsAsStored(const std::string& filename, const std::string& fullPath) const;
};

}  // namespace protection
