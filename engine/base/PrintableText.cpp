/*
 * Copies a text character by character, keeping printable UTF-8 and spelling other bytes as
 * four-character escapes. characterLength() judges what stands at the current position, and
 * printableText() advances by that many bytes, or by one after an escape.
 */
#include "engine/base/PrintableText.h"

#include <cstdint>

namespace engine {
namespace {

// The length of the well-formed, printable UTF-8 character at the start of `text`, or 0.
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The text must not be empty; the loop in printableText() ensures that.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // Leads 0xc0 and 0xc1 could only start over-long forms, and a stray continuation byte (0x80 to
    // 0xbf) ends in the last branch.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20ac.
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    // Over-long forms, surrogates, beyond Unicode and the C1 controls are not characters to
    // print.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff ||
        (code >= 0x80 && code <= 0x9f)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string printableText(std::string_view text, std::size_t mostBytes) {
    constexpr std::string_view kCut = "...";
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text.substr(at));
        const std::size_t written = length > 0 ? length : 4;
        // Tested before writing, so an escape is never split either. The dots come on top of the
        // limit: "ab" and a newline with a limit of 5 give "ab...", as 2 + 4 is over 5.
        if (mostBytes != std::string::npos && out.size() + written > mostBytes) {
            out += kCut;
            break;
        }
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        // Only one byte is consumed, so good text after a broken sequence survives: e2 82 41
        // becomes \xe2\x82A.
        const auto byte = static_cast<std::uint8_t>(text[at++]);
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0fu];
    }
    return out;
}

}  // namespace engine
