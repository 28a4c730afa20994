/*
 * Converts text between UTF-8 and UTF-16 and counts or classifies characters. AppendCodePoint is
 * the single encoder and DecodeAt the single decoder; the conversions loop over them, so their
 * treatment of bad input holds throughout. Surrogates pass through both as ordinary three-byte
 * values, and pairs are split or joined in the UTF-16 loops.
 */
#include "Platform/Runtime/Utf.h"

namespace System::Utf {

// Each size puts the high bits in the lead byte and six bits in each following byte. U+00E9 gives
// C3 (C0 | 3) and A9 (80 | 29).
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    const char bytes[] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 2);
  } else if (cp < 0x10000) {
    const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 3);
  } else {
    const char bytes[] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 4);
  }
}

std::string FromCodeUnit(char16_t unit) {
  std::string s;
  AppendCodePoint(s, unit);
  return s;
}

// The position advances on every path, so a loop over damaged text still ends.
char32_t DecodeAt(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  // Length and the range of the second byte (the first continuation byte) of each lead byte;
  // the others are 80..BF. The second byte's range excludes overlong forms and values past
  // U+10FFFF; ED A0..BF (surrogates) is allowed, for the lone surrogates this text may carry.
  int length = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) lo = 0xA0;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    ++pos;  // a continuation byte, C0, C1 or F5..FF
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte: 5, 4 or 3 for lengths 2, 3 and 4. For E2 82 AC that
  // leaves 2, then 82 after the second byte and 20AC after the third.
  char32_t cp = b0 & (0xFF >> (length + 1));
  for (int i = 1; i < length; ++i) {
    if (pos + static_cast<std::size_t>(i) >= text.size()) {
      pos += static_cast<std::size_t>(i);  // a truncated sequence is one replacement
      return 0xFFFD;
    }
    const auto b = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) {
      pos += static_cast<std::size_t>(i);  // the valid prefix is one replacement; `b` starts anew
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += static_cast<std::size_t>(length);
  return cp;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for the whole result, since each UTF-8 byte yields at most one code unit.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = DecodeAt(text, pos);
    if (cp >= 0x10000) {
      // U+1F600 leaves F600 here; its top ten bits give D83D and its low ten DE00.
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // Joins a high surrogate only with a low one right after it. Any other surrogate goes on alone
    // as a three-byte form.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendCodePoint(out, cp);
  }
  return out;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // A shortcut for ASCII; the count stays equal to the length ToUtf16 would produce.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      ++n;
      continue;
    }
    n += DecodeAt(text, pos) >= 0x10000 ? 2 : 1;
  }
  return n;
}

bool IsWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace System::Utf
