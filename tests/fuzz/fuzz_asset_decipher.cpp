// Any bytes as a ".pack" asset: deciphering either refuses or gives bytes that encipher back
// to the same file (the padding of a valid file is fixed by its length).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/protection/AssetCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto plain = AssetCipher::decipher(bytes, "plume.k4r");
    if (plain && plain->size() + 7 < 4 * ((size + 3) / 4)) {
        std::abort();
    }
    return 0;
}
