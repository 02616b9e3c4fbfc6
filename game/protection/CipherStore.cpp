/*
 * Passes text through the cipher between the caller and the engine's store; as the cipher works in
 * place, writing uses a copy.
 */
#include "game/protection/CipherStore.h"

#include "game/protection/AssetCipher.h"

namespace protection {

std::string CipherStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string value = UserDefault::getStringForKey(key, defaultValue);
    // The default comes back untouched: it was never enciphered.
    if (value.empty() || value == defaultValue) {
        return value;
    }
    // After a failure value still holds the raw stored text, so the default is returned instead.
    return AssetCipher::getInstance().de_userdefault(value) ? value : defaultValue;
}

void CipherStore::setStringForKey(const std::string& key, const std::string& value) {
    std::string stored = value;
    AssetCipher::getInstance().en_userdefault(stored);
    UserDefault::setStringForKey(key, stored);
}

}  // namespace protection
