/*
 * Converts text in both directions by way of single code points. On the way to Java, decode reads
 * one character from the UTF-8 bytes and utf8ToUtf16 writes it as one or two units; on the way
 * back, utf16ToUtf8 joins surrogate pairs and append writes the bytes. Malformed input does not
 * stop a conversion: it becomes kReplacement, and decode moves on by at least one byte, so the
 * loop always ends. toJava and fromJava put these conversions around JNI strings.
 */
#include "app/jni/JniText.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence a lead byte opens and the bits it carries; 0 for a byte that
// cannot open one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only open overlong forms of characters below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Decodes one character at `at`, moving past it; overlong forms, surrogates and values past
// U+10FFFF are refused as a whole.
char32_t decode(const std::string& text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = sequenceLength(lead);
    if (length == 0) {
        ++at;
        return kReplacement;
    }
    if (length == 1) {
        ++at;
        return lead;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E4 BD A0
    // gives 4, then 0x13D, then 0x4F60.
    char32_t value = lead & (0x7F >> length);
    std::size_t i = 1;
    for (; i < static_cast<std::size_t>(length) && at + i < text.size(); ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            break;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Only the bytes that fitted are skipped, so the byte that broke the sequence is read again as
    // a start: E4 41 gives U+FFFD and then "A".
    if (i < static_cast<std::size_t>(length)) {
        at += i;
        return kReplacement;
    }
    at += i;
    // Indexed by length, the lowest value that needs that many bytes. E0 80 80 decodes to 0, below
    // 0x800, and is refused; `at` is already past all three bytes, so they yield one replacement.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacement;
    }
    return value;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

namespace JniText {

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: one to three bytes become one unit, and four bytes become two.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = decode(text, at);
        if (c >= 0x10000) {
            // U+1F1E8 less 0x10000 is 0xF1E8; its upper bits 0x3C give D83C and its lower ten bits
            // 0x1E8 give DDE8.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(const char16_t* units, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // The bound on i + 1 keeps a high half at the very end from reading past the units; it
        // falls to the branch for lone halves.
        if (high && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            append(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            append(out, high || low ? kReplacement : unit);
        }
    }
    return out;
}

jstring toJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // NewString takes a count, not a terminator, so a NUL inside the text survives.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return "";
    }
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    // A null here comes with a pending OutOfMemoryError, which is cleared so that the caller can
    // go on making JNI calls.
    if (units == nullptr) {
        env->ExceptionClear();
        return "";
    }
    std::string out =
        utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, units);
    return out;
}

}  // namespace JniText
