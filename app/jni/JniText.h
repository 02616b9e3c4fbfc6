// Texts between the game (standard UTF-8) and the JVM (UTF-16). JNI's own "UTF" calls speak
// modified UTF-8, which writes a character beyond the Basic Multilingual Plane as two
// three-byte halves and NUL as two bytes, so an emoji would arrive as garbage; these go
// through UTF-16 (NewString, GetStringChars) instead.
//
//     jstring label = JniText::toJava(env, "你好 🇨🇳");   // a local reference, or nullptr
//     std::string back = JniText::fromJava(env, label);   // "" for a null string
#pragma once

#include <jni.h>

#include <string>

namespace JniText {

// Malformed UTF-8 becomes U+FFFD, one per bad sequence.
std::u16string utf8ToUtf16(const std::string& text);
// A lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* units, std::size_t count);

jstring toJava(JNIEnv* env, const std::string& text);
std::string fromJava(JNIEnv* env, jstring text);

}  // namespace JniText
