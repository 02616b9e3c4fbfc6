// Any text as a stored value: deciphering never faults; and any text saved reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/protection/AssetCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string stored = text;
    AssetCipher::getInstance().de_userdefault(stored);

    std::string saved = text;
    AssetCipher::getInstance().en_userdefault(saved);
    if (!AssetCipher::getInstance().de_userdefault(saved) || saved != text) {
        std::abort();
    }
    return 0;
}
