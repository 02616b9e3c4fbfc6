// Any text as Base64: both decoders stay in bounds, and what they give encodes and decodes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/protection/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Data strict = WEncrypt::Base64::base64_decode(text);
    if (WEncrypt::Base64::base64_decode(WEncrypt::Base64::base64_encode(strict)) != strict) {
        std::abort();
    }
    const auto lenient = WEncrypt::Base64::decodeSkippingStrays(text);
    if (lenient && WEncrypt::Base64::decodeSkippingStrays(WEncrypt::Base64::base64_encode(*lenient))
                           .value_or(engine::Data{1}) != *lenient) {
        std::abort();
    }
    return 0;
}
