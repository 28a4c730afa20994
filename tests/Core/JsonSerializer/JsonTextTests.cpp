/*
 * Checks JSON at the level of plain text: which characters are escaped, how quotes are put round a
 * text, how a document is re-indented and which texts count as numbers. Fixed inputs sit in
 * tables, run through one parameterised check per table, while nested loops build texts of many
 * lengths and move a special character through them. The loops are needed because plain bytes are
 * copied in groups, so a mistake may show only at certain offsets. The last of them goes below
 * Json::Escape and calls the two copy functions directly.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonTextBuffer.h"
#include "Core/Modules/JsonSerializer/JsonUtility.h"
#include "tests/Core/JsonSerializer/CaseName.h"

namespace {
using Velmarin::Serialization::Json::Json;
using Velmarin::Serialization::Json::JsonUtility;

struct EscapeCase {
  const char* name;
  // A std::string carries its length, so the text can hold a NUL byte. A bare "\0" literal would
  // convert to an empty string, which is why the tables build that case with std::string(1, '\0').
  std::string text;
  std::string escaped;
};

class JsonEscapeTable : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscapeTable, Escapes) { EXPECT_EQ(Json::Escape(GetParam().text), GetParam().escaped); }

INSTANTIATE_TEST_SUITE_P(
    Characters, JsonEscapeTable,
    ::testing::Values(
        EscapeCase{"Empty", "", ""}, EscapeCase{"PlainAscii", "abc XYZ 019 ~{}[]:,", "abc XYZ 019 ~{}[]:,"},
        EscapeCase{"QuoteAndBackslash", "a\"b\\c", "a\\\"b\\\\c"},
        EscapeCase{"ShortForms", "\b\t\n\f\r", "\\b\\t\\n\\f\\r"}, EscapeCase{"Nul", std::string(1, '\0'), "\\u0000"},
        EscapeCase{"OtherControls", "\x01\x0B\x1F", "\\u0001\\u000b\\u001f"}, EscapeCase{"Delete", "\x7F", "\\u007f"},
        EscapeCase{"Slash", "/", "/"}, EscapeCase{"EWithAcute", "\xC3\xA9", "\xC3\xA9"},
        EscapeCase{"C1Controls", "\xC2\x80\xC2\x85\xC2\x9F", "\\u0080\\u0085\\u009f"},
        EscapeCase{"NoBreakSpaceKept", "\xC2\xA0", "\xC2\xA0"}, EscapeCase{"SoftHyphen", "\xC2\xAD", "\\u00ad"},
        EscapeCase{"ArabicFormatCharacters", "\xD8\x80\xD8\x84\xD8\x85", "\\u0600\\u0604\xD8\x85"},
        EscapeCase{"SyriacAbbreviationMark", "\xDC\x8F", "\\u070f"},
        EscapeCase{"KhmerVowels", "\xE1\x9E\xB4\xE1\x9E\xB5\xE1\x9E\xB6", "\\u17b4\\u17b5\xE1\x9E\xB6"},
        EscapeCase{"ZeroWidthMarks", "\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8F\xE2\x80\x90",
                   "\xE2\x80\x8B\\u200c\\u200f\xE2\x80\x90"},
        EscapeCase{"LineSeparatorRange", "\xE2\x80\xA7\xE2\x80\xA8\xE2\x80\xAF\xE2\x80\xB0",
                   "\xE2\x80\xA7\\u2028\\u202f\xE2\x80\xB0"},
        EscapeCase{"WordJoinerRange", "\xE2\x81\x9F\xE2\x81\xA0\xE2\x81\xAF\xE2\x81\xB0",
                   "\xE2\x81\x9F\\u2060\\u206f\xE2\x81\xB0"},
        EscapeCase{"ByteOrderMark", "\xEF\xBB\xBF", "\\ufeff"},
        EscapeCase{"SpecialsBlock", "\xEF\xBF\xAF\xEF\xBF\xB0\xEF\xBF\xBD\xEF\xBF\xBF",
                   "\xEF\xBF\xAF\\ufff0\\ufffd\\uffff"},
        EscapeCase{"AstralKept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        // Bytes that are no UTF-8 would make the output invalid text.
        EscapeCase{"InvalidBytes",
                   "a\xFF"
                   "b\xC3",
                   "a\\ufffdb\\ufffd"},
        EscapeCase{"EncodedLoneSurrogate", "\xED\xA0\xBD", "\\ud83d"}),
    Velmarin::Testing::CaseName());

// Long text is scanned in blocks: a character to escape is found wherever it stands.
TEST(JsonEscapeTest, FindsEscapesAtEveryOffsetOfLongText) {
  struct Special {
    std::string text;
    std::string escaped;
  };
  // The last entry is expected back unchanged: its bytes are outside ASCII and have to be looked
  // at, yet the character needs no escape.
  const Special specials[] = {{"\"", "\\\""},
                              {"\\", "\\\\"},
                              {"\n", "\\n"},
                              {std::string(1, '\0'), "\\u0000"},
                              {"\x1F", "\\u001f"},
                              {"\x7F", "\\u007f"},
                              {"\xE2\x80\xA8", "\\u2028"},
                              {"\xC3\xA9", "\xC3\xA9"}};
  for (const Special& special : specials) {
    for (std::size_t offset = 0; offset < 20; ++offset) {
      SCOPED_TRACE(special.escaped + " at " + std::to_string(offset));
      const std::string before(offset, 'a');
      // The filler brings the plain bytes to 19 in total, so the first special moves while the
      // second stays at the end of the text. This shows that scanning resumes properly after an
      // escape; at offset 19 the filler is empty and the two specials touch.
      const std::string after(19 - offset, ' ');
      EXPECT_EQ(Json::Escape(before + special.text + after + special.text),
                before + special.escaped + after + special.escaped);
    }
  }
}

// Plain text is copied by words and blocks that depend on its length (below 8, below 16, up
// to 32, longer): every length is copied exactly, and a character to escape is found at
// every offset of every length.
TEST(JsonEscapeTest, EveryLengthAndOffsetOfShortText) {
  // Seventy goes past two blocks of 32, so the loop also covers texts with a remainder after
  // several blocks.
  for (std::size_t length = 0; length <= 70; ++length) {
    // Printable ASCII from a different start at each length, without '"' and '\\'.
    std::string text;
    for (std::size_t k = 0; k < length; ++k) {
      // The remainder of 95 keeps the character between 0x20 and 0x7E. At length 2, for example, k
      // = 0 gives 0x22, the quote, which the next line turns into '#', so the text has nothing to
      // escape.
      const char c = static_cast<char>(' ' + (k + length) % 95);
      text += c == '"' || c == '\\' ? '#' : c;
    }
    // ASSERT ends the test at the first mismatch; otherwise one broken length could print
    // thousands of failures from the loops below.
    ASSERT_EQ(Json::Escape(text), text) << "plain text of " << length << " bytes";
    for (std::size_t at = 0; at < length; ++at) {
      for (const auto& [special, escaped] : {std::pair<std::string, std::string>{"\"", "\\\""},
                                             {"\x01", "\\u0001"},
                                             {"\x7F", "\\u007f"},
                                             {"\xE2\x80\xA8", "\\u2028"},
                                             {"\xC3\xA9", "\xC3\xA9"}}) {
        // One plain byte is replaced, not inserted, but a special of three bytes still makes the
        // input two bytes longer than length. For the last position, substr(at + 1) starts exactly
        // at the end, which is allowed and gives an empty string.
        const std::string input = text.substr(0, at) + special + text.substr(at + 1);
        const std::string expected = text.substr(0, at) + escaped + text.substr(at + 1);
        ASSERT_EQ(Json::Escape(input), expected) << escaped << " at " << at << " of " << length << " bytes";
      }
    }
  }
}

// The plain copy of the writer, by blocks where the machine has SSE2 and by words where it
// has not (the words alone are tried here too): for every length and every position of the
// first byte to escape, it finds that byte and copies exactly the bytes before it.
TEST(JsonEscapeTest, PlainCopyStopsAtTheFirstByteToEscape) {
  using Copy = std::size_t (*)(const char*, std::size_t, char*);
  const std::pair<const char*, Copy> copies[] = {{"blocks", &Velmarin::Serialization::Json::Detail::CopyPlain},
                                                 {"words", &Velmarin::Serialization::Json::Detail::CopyPlainWords}};
  for (const auto& [name, copy] : copies) {
    for (std::size_t length = 0; length <= 70; ++length) {
      for (std::size_t stop = 0; stop <= length; ++stop) {  // stop == length: none
        // The byte 0xC3 stops the plain copy although Json::Escape keeps a valid C3 A9 pair: the
        // copy does not judge sequences, it only hands over where one begins.
        for (const char special : {'"', '\\', '\x01', '\x7F', '\xC3'}) {
          std::string text;
          for (std::size_t k = 0; k < length; ++k) text += static_cast<char>('a' + k % 26);
          if (stop < length) text[stop] = special;
          // A stop after the first one must not be found instead.
          if (stop + 1 < length) text[length - 1] = '"';
          // The output has 16 bytes more than the text. Only the first found bytes are compared
          // afterwards, so the test leaves open what a copy puts behind its stopping point.
          std::vector<char> out(length + 16, '?');
          const std::size_t found = copy(text.data(), text.size(), out.data());
          ASSERT_EQ(found, stop) << name << ": " << length << " bytes, stop at " << stop;
          ASSERT_EQ(std::string(out.data(), found), text.substr(0, found)) << name << ": " << length << " bytes";
        }
      }
    }
  }
}

// Enquote puts quotes round the text and changes nothing inside, so the result is a valid JSON
// string only if the text was escaped beforehand.
TEST(JsonEnquoteTest, QuotesWithoutEscaping) {
  EXPECT_EQ(Json::Enquote("a\"b\n"), "\"a\"b\n\"");
  EXPECT_EQ(Json::Enquote(""), "\"\"");
}

struct PrettyCase {
  const char* name;
  std::string json;
  std::string pretty;
};

class JsonPrettyPrintTable : public ::testing::TestWithParam<PrettyCase> {};

TEST_P(JsonPrettyPrintTable, Reindents) { EXPECT_EQ(JsonUtility::PrettyPrintJson(GetParam().json), GetParam().pretty); }

// Opening brackets and commas start a new line with one tab per open level, and a colon gets a
// blank after it. Inside a string these characters are copied as they are, so finding its end
// matters: in "x\\" the second backslash is used up by the first, the quote closes the string and
// the comma after it breaks the line. Closing brackets without an opener leave the depth at zero
// instead of going below it.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonPrettyPrintTable,
    ::testing::Values(
        PrettyCase{"SixLines", R"({"a":[1,2]})", "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t]\n}"},
        PrettyCase{"NestedObjects", R"({"a":{"b":1},"c":2})", "{\n\t\"a\": {\n\t\t\"b\": 1\n\t},\n\t\"c\": 2\n}"},
        PrettyCase{"StructureInsideStrings", R"({"a":"{,:}[]"})", "{\n\t\"a\": \"{,:}[]\"\n}"},
        PrettyCase{"EscapedQuoteStaysInString", R"({"a":"x\"{"})", "{\n\t\"a\": \"x\\\"{\"\n}"},
        PrettyCase{"EscapedBackslashEndsString", R"({"a":"x\\","b":1})", "{\n\t\"a\": \"x\\\\\",\n\t\"b\": 1\n}"},
        PrettyCase{"EmptyObject", "{}", "{\n\t\n}"}, PrettyCase{"StrayClosingBrackets", "}]", "\n}\n]"},
        PrettyCase{"Empty", "", ""}),
    Velmarin::Testing::CaseName());

struct NumberCase {
  std::string text;
  bool valid;
};

class JsonNumberGrammar : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberGrammar, Accepts) {
  // This suite is instantiated without a name generator, so its cases are only numbered; the
  // printed text tells which one failed.
  EXPECT_EQ(JsonUtility::IsValidJsonNumber(GetParam().text), GetParam().valid) << GetParam().text;
}

// The whole text has to match, so a blank on either side is refused. A leading zero may stand only
// alone before a fraction, an exponent or the end, and both the point and the exponent need a
// digit after them. Size does not matter: thirty digits pass, since the check concerns the form
// and not whether a numeric type could hold the value.
INSTANTIATE_TEST_SUITE_P(Texts, JsonNumberGrammar,
                         ::testing::Values(NumberCase{"1e5", true}, NumberCase{"-0.5", true}, NumberCase{"0", true},
                                           NumberCase{"-0", true}, NumberCase{"10", true}, NumberCase{"1.25E-3", true},
                                           NumberCase{"1E+2", true}, NumberCase{"123456789012345678901234567890", true},
                                           NumberCase{"0.0e0", true}, NumberCase{"", false}, NumberCase{"01", false},
                                           NumberCase{"1.", false}, NumberCase{".5", false}, NumberCase{"+1", false},
                                           NumberCase{"1e", false}, NumberCase{"1e+", false}, NumberCase{"-", false},
                                           NumberCase{"--1", false}, NumberCase{"-01", false},
                                           NumberCase{"1.5.5", false}, NumberCase{"1e5.0", false},
                                           NumberCase{" 1", false}, NumberCase{"1 ", false}, NumberCase{"0x1", false},
                                           NumberCase{"NaN", false}, NumberCase{"Infinity", false},
                                           NumberCase{"1.e5", false}, NumberCase{"-.5", false}));

}  // namespace
