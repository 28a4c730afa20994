#pragma once
// UTF-8 / UTF-16 helpers. The SDK keeps text as UTF-8; where C# semantics count UTF-16
// code units (string lengths, escapes, positions, format alignment), these convert.
//
// A lone surrogate (a C# string may hold one) is kept as its three-byte form, so that
// UTF-16 -> UTF-8 -> UTF-16 loses no code unit. Other invalid bytes decode as U+FFFD, one
// per maximal ill-formed subsequence (a truncated sequence is one replacement), as the
// runtime's UTF-8 decoder does.

#include <cstdint>
#include <string>
#include <string_view>

namespace System::Utf {

// Appends the UTF-8 form of a code point (lone surrogates as their three-byte form; values
// past U+10FFFF as U+FFFD).
void AppendCodePoint(std::string& out, char32_t cp);
std::string FromCodeUnit(char16_t unit);
// Decodes one code point at `pos`, advancing it past the bytes used. Invalid bytes decode
// as U+FFFD; at or past the end, U+FFFD and `pos` advances by one.
char32_t DecodeAt(std::string_view text, std::size_t& pos);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);
// Number of UTF-16 code units of a UTF-8 text (the C# string Length).
std::size_t Utf16Length(std::string_view text);
// Unicode white space, as char.IsWhiteSpace: U+0009..U+000D, U+0085 and the separators
// (Zs, Zl, Zp).
bool IsWhiteSpace(char32_t cp);

}  // namespace System::Utf
