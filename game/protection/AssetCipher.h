// The asset and saved-value cipher: XXTEA with a length word under one process-wide key.
// It sits inside the file access (CipherFileUtils) and the saved store (CipherStore); game
// code never calls it for a read. Set the key once at start-up, before the first read.
//
//     AssetCipher::setKeyResources(protection::assetKey());
//     std::string text;
//     AssetCipher::getInstance().decrytion("map/map1.txt", text);   // finds map1.txt.pack too
//     std::string name = AssetCipher::md5Filename("map/map1.txt") + ".pack";
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/FileUtils.h"

class AssetCipher {
  public:
    static AssetCipher getInstance() { return AssetCipher(); }

    // The text is not copied: it must live until the process ends (a literal, or
    // protection::assetKey()). Set before the first read; never changed while reads run.
    static void setKeyResources(const char* key);
    static const char* keyResources();

    static std::string md5Filename(std::string_view name);
    // The text after the last point, or "" when there is none.
    static std::string getExtenstion(const std::string& name);

    // Reads a file through the file access, deciphering ".pack" assets; empty on any failure.
    bool decrytion(const std::string& filename, std::string& out) const;
    bool decrytion(const std::string& filename, engine::Data& out) const;
    // The file's bytes as stored.
    bool encrytion(const std::string& filename, std::string& out) const;
    bool encrytion(const std::string& filename, engine::Data& out) const;

    // Saved text values: enciphered and Base64 coded. de_userdefault gives false and leaves the
    // value alone when it does not decipher. Byte buffers are stored as they are.
    bool en_userdefault(std::string& value) const;
    bool de_userdefault(std::string& value) const;
    bool en_userdefault(engine::Data& value) const;
    bool de_userdefault(engine::Data& value) const;

    // The framing under the current key: ceil(L/4) words of bytes, one word holding L.
    static engine::Data encipher(std::string_view bytes);
    static std::optional<engine::Data> decipher(std::string_view bytes);
    // The same under a given key text.
    static engine::Data encipher(std::string_view bytes, std::string_view key);
    static std::optional<engine::Data> decipher(std::string_view bytes, std::string_view key);

  private:
    AssetCipher() = default;
    // The rule for bytes read by a requested name: returned as read, or deciphered.
    engine::Data _readDeciphering(const std::string& filename) const;
};
