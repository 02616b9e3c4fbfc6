/*
 * Turns three bytes into four characters and back, through one alphabet and a reverse table
 * derived from it at compile time. Both decoders push character values into SextetSink, which
 * releases a byte as soon as eight bits are there. They differ in which characters end the input
 * and in whether an impossible length is refused.
 */
#include "game/protection/Base64.h"

#include <array>
#include <cstdint>

namespace WEncrypt {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> makeValues() {
    std::array<int, 256> values{};
    for (int& value : values) {
        value = kNotInAlphabet;
    }
    // Stops at 64 so that the literal's closing NUL is not entered as a character.
    for (int i = 0; i < 64; ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return values;
}

constexpr std::array<int, 256> kValues = makeValues();

// Collects six bits per character and hands out whole bytes.
class SextetSink {
  public:
    void push(int sextet) {
        _bits = (_bits << 6) | static_cast<std::uint32_t>(sextet);
        _bitCount += 6;
        ++_characters;
        // For "TQ" the values 19 and 16 form the 12 bits 1232: the top eight are 77, the letter M,
        // and four zero bits stay behind.
        if (_bitCount >= 8) {
            _bitCount -= 8;
            _out.push_back(static_cast<std::uint8_t>(_bits >> _bitCount));
            _bits &= (1u << _bitCount) - 1;
        }
    }
    // One character of a group of four carries only six bits: not even one byte.
    bool complete() const { return _characters % 4 != 1; }
    // Empties the sink, so it must be the last call on it.
    engine::Data take() { return std::move(_out); }

  private:
    std::uint32_t _bits = 0;
    int _bitCount = 0;
    std::size_t _characters = 0;
    engine::Data _out;
};

}  // namespace

std::string Base64::base64_encode(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes make 2 groups, 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 16;
        if (left > 1) {
            group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
        }
        if (left > 2) {
            group |= static_cast<std::uint8_t>(bytes[i + 2]);
        }
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        // One byte in the last group gives two characters and two "=", two bytes give three and
        // one: "M" becomes "TQ==".
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::string Base64::base64_encode(const engine::Data& bytes) {
    return base64_encode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

engine::Data Base64::base64_decode(std::string_view text) {
    SextetSink sink;
    for (char c : text) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        const int value = kValues[static_cast<unsigned char>(c)];
        if (value == kNotInAlphabet) {
            break;
        }
        sink.push(value);
    }
    // Left-over bits short of a whole byte are dropped without notice.
    return sink.take();
}

std::optional<engine::Data> Base64::decodeSkippingStrays(std::string_view text) {
    SextetSink sink;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        const int value = kValues[static_cast<unsigned char>(c)];
        if (value != kNotInAlphabet) {
            sink.push(value);
        }
    }
    if (!sink.complete()) {
        return std::nullopt;
    }
    return sink.take();
}

}  // namespace WEncrypt
