// Base64 in the standard alphabet with "=" padding and no line breaks (RFC 4648).
// Two decoders: the strict one stops at the first character outside the alphabet; the lenient
// one (for saved values, which may have picked up stray characters) skips such characters.
//
//     std::string text = WEncrypt::Base64::base64_encode(bytes);
//     engine::Data back = WEncrypt::Base64::base64_decode(text);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/FileUtils.h"

namespace WEncrypt {

class Base64 {
  public:
    static std::string base64_encode(const engine::Data& bytes);
    static std::string base64_encode(std::string_view bytes);
    // Decodes up to the first "=" or the first character outside the alphabet.
    static engine::Data base64_decode(std::string_view text);
    // Skips characters outside the alphabet and stops at the first "="; nothing when the
    // characters left over cannot form a byte (a single dangling character).
    static std::optional<engine::Data> decodeSkippingStrays(std::string_view text);
};

}  // namespace WEncrypt
