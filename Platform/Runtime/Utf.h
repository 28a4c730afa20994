#pragma once
// UTF-8 / UTF-16 helpers. The SDK keeps text as UTF-8; where C# semantics count UTF-16
// code units (string lengths, escapes, positions), these convert.

#include <cstdint>
#include <string>
#include <string_view>

namespace System::Utf {

// Appends the UTF-8 form of a code point (lone surrogates are written as their
// three-byte form so that no code unit is lost).
void AppendCodePoint(std::string& out, char32_t cp);
std::string FromCodeUnit(char16_t unit);
// Decodes one code point at `pos`, advancing it. Invalid bytes decode as U+FFFD.
char32_t DecodeAt(std::string_view text, std::size_t& pos);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);
// Number of UTF-16 code units of a UTF-8 text.
std::size_t Utf16Length(std::string_view text);
// Unicode white space (as char.IsWhiteSpace).
bool IsWhiteSpace(char32_t cp);

}  // namespace System::Utf
