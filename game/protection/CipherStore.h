// The saved store the game runs on: the engine's SQLite key/value store, with every text value
// enciphered on write (XXTEA under the cipher key, then Base64) and deciphered on read.
// Numbers, flags and byte blobs are stored as they are.
//
//     engine::UserDefault::setInstance(std::make_unique<protection::CipherStore>(path));
//     store->setStringForKey("TOP_NAME_1", "Ada");          // kept enciphered
//     store->getStringForKey("TOP_NAME_1", "");             // "Ada"
#pragma once

#include <string>

#include "engine/platform/UserDefault.h"

namespace protection {

class CipherStore : public engine::UserDefault {
  public:
    explicit CipherStore(const std::string& dbPath) : engine::UserDefault(dbPath) {}

    // The default when the key is absent, and also when the stored text does not decipher
    // (written by something else, or damaged).
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = "") override;
    void setStringForKey(const std::string& key, const std::string& value) override;
};

}  // namespace protection
