/*
 * Checks the conversion between UTF-8 bytes and UTF-16 code units, first on whole strings in
 * tables of cases, then one code point at a time. Well-formed text has to come back unchanged in
 * both directions, and Utf16Length has to agree with the size of the converted string. Malformed
 * bytes are tested in the decoding direction alone, because the U+FFFD they turn into no longer
 * tells which bytes stood there.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Platform/Runtime/Utf.h"

namespace {

using System::Utf::FromUtf16;
using System::Utf::ToUtf16;
using System::Utf::Utf16Length;

struct RoundTrip {
  std::string_view utf8;
  std::u16string_view utf16;
};

TEST(Utf, ConvertsBothWays) {
  const RoundTrip cases[] = {
      {"", u""},
      {"plain", u"plain"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},        // two-byte forms
      {"\xE2\x82\xAC 5", u"\u20AC 5"},                // three-byte form
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x98\x80!", u"\U0001F600!"},          // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
      {"\xED\xA0\x80", u"\xD800"},                    // a lone surrogate keeps its three-byte form
      {"x\xED\xBF\xBFy", u"x\xDFFFy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf16(c.utf8), c.utf16) << "utf-8 \"" << c.utf8 << '"';
    EXPECT_EQ(FromUtf16(c.utf16), c.utf8) << "utf-8 \"" << c.utf8 << '"';
    // The length counts code units, not characters: the surrogate pair followed by an exclamation
    // mark is 5 bytes and 3 units.
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size()) << "utf-8 \"" << c.utf8 << '"';
  }
}

struct Invalid {
  std::string_view bytes;
  std::u16string_view decoded;
};

TEST(Utf, InvalidBytesDecodeAsReplacementCharacters) {
  // A sequence that is valid as far as it goes is replaced as one piece, a byte that fits nowhere
  // by itself: F0 9F 98 gives one U+FFFD, but E0 80 80 gives three, because 80 may not follow E0.
  // The literals are split before A and b, as a hex escape would take those letters for further
  // digits.
  const Invalid cases[] = {
      {"\x80", u"\uFFFD"},                          // a stray continuation byte
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                // overlong lead, then a stray continuation
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},      // overlong three-byte form
      {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xF5\x80", u"\uFFFD\uFFFD"},
      {"\xC3", u"\uFFFD"},                          // truncated at the end
      {"\xE2\x82", u"\uFFFD"},                      // a truncated sequence is one replacement
      {"\xE2\x82" "A", u"\uFFFDA"},
      {"\xF0\x9F\x98" "A", u"\uFFFDA"},
      {"\xF0\x9F\x98\xE2\x82\xAC", u"\uFFFD\u20AC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf16(c.bytes), c.decoded) << "case with " << c.bytes.size() << " bytes";
    EXPECT_EQ(Utf16Length(c.bytes), c.decoded.size()) << "case with " << c.bytes.size() << " bytes";
  }
}

TEST(Utf, DecodeAtAdvancesPastTheBytesUsed) {
  const std::string_view text = "a\xC3\xA9\xF0\x9F\x98\x80\xE2\x82" "b";
  std::size_t pos = 0;
  EXPECT_EQ(System::Utf::DecodeAt(text, pos), U'a');
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(System::Utf::DecodeAt(text, pos), U'\u00E9');
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(System::Utf::DecodeAt(text, pos), U'\U0001F600');
  EXPECT_EQ(pos, 7u);
  // E2 82 lacks its third byte. Its two bytes are used up, 7 to 9, and the b that broke it off is
  // left for the next call.
  EXPECT_EQ(System::Utf::DecodeAt(text, pos), U'\uFFFD');
  EXPECT_EQ(pos, 9u);
  EXPECT_EQ(System::Utf::DecodeAt(text, pos), U'b');
  EXPECT_EQ(pos, 10u);
  EXPECT_EQ(System::Utf::DecodeAt(text, pos), U'\uFFFD');  // past the end
  // The position moves on even past the end, so a decoding loop has to compare it with the size
  // before it calls.
  EXPECT_EQ(pos, 11u);
}

TEST(Utf, AppendCodePoint) {
  std::string out;
  // The values sit on both sides of the steps from one to two and from two to three bytes, and on
  // the first four-byte one.
  System::Utf::AppendCodePoint(out, U'\x7F');
  System::Utf::AppendCodePoint(out, U'\x80');
  System::Utf::AppendCodePoint(out, U'\u07FF');
  System::Utf::AppendCodePoint(out, U'\u0800');
  System::Utf::AppendCodePoint(out, U'\U00010000');
  System::Utf::AppendCodePoint(out, static_cast<char32_t>(0x110000));  // not a code point
  EXPECT_EQ(out, "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xF0\x90\x80\x80\xEF\xBF\xBD");
  EXPECT_EQ(System::Utf::FromCodeUnit(u'\u00E9'), "\xC3\xA9");
}

TEST(Utf, IsWhiteSpaceMatchesCharIsWhiteSpace) {
  const char32_t spaces[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000,
                             0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  const char32_t others[] = {0x00, 0x08, 0x0E, 0x1F, 0x21, 0x84, 0x86, 0x9F, 0xA1, 0x180E,
                             0x200B, 0x200C, 0x2027, 0x202A, 0x205E, 0x2060, 0x3001, 0xFEFF, U'a'};
  for (char32_t c : spaces) EXPECT_TRUE(System::Utf::IsWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : others) EXPECT_FALSE(System::Utf::IsWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
}

}  // namespace
