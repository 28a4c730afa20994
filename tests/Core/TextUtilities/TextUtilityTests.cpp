// The toolkit's text rules: case formats and sentence and title case (with cultures),
// right-to-left detection, white-space removal and truncation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/TextUtility.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Globalization/CultureInfo.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Testing {
namespace {

using System::Globalization::CultureInfo;
using Utility::TextCaseFormat;
using Utility::TextUtility;

// Feeds small tables of UTF-8 strings to the text helpers and compares the results byte for byte,
// while positions and lengths inside the helpers count UTF-16 units. Two process-wide settings
// steer the results: the current culture, used when a call names none, and the switch that decides
// whether text validation errors are thrown or logged. The fixture turns throwing on before each
// test and puts both settings back afterwards. This culture stands at namespace scope because the
// case tables keep its address.
const CultureInfo Turkish("tr-TR");

class TextUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { Exceptions::SetThrowExceptions(true); }
  // Both settings outlive the test object. A Turkish culture left behind would change the casing
  // of i in any later test that relies on the current culture.
  void TearDown() override {
    CultureInfo::SetCurrentCulture(CultureInfo::InvariantCulture());
    Exceptions::SetThrowExceptions(false);
  }
  LogCapture log;
};

TEST_F(TextUtilityTest, SentenceCase) {
  struct Case {
    const char* input;
    char16_t delimiter;
    const char* expected;
  };
  // The text is trimmed and handled in parts between delimiters, each part starting with a capital
  // and going on in lower case. In "a. .b" the middle part is a single space and becomes empty,
  // which leaves the two delimiters side by side. "one..two" has an empty middle part as well, and
  // no space is put in.
  const Case cases[] = {
      {"  hello WORLD. this IS it.  ", u'.', "Hello world. This is it."},
      {"first sentence. SECOND one", u'.', "First sentence. Second one"},
      {"   ", u'.', ""},
      {"", u'.', ""},
      {"one..two", u'.', "One..Two"},
      {"a. .b", u'.', "A..B"},  // a part of spaces only vanishes
      {"x.", u'.', "X."},       // the final delimiter is kept
      {".", u'.', "."},
      {"hi! THERE friend", u'!', "Hi! There friend"},
      {"\u00E9T\u00C9. \u00F1O", u'.', "\u00C9t\u00E9. \u00D1o"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextUtility::ToSentenceCase(c.input, c.delimiter), c.expected) << c.input;
  }
  // ToCase takes no delimiter, and the result shows that it splits sentences at the full stop.
  EXPECT_EQ(TextUtility::ToCase("  hello WORLD. bye.", TextCaseFormat::SentenceCase), "Hello world. Bye.");
}

TEST_F(TextUtilityTest, CaseFormatsFollowTheCulture) {
  struct Case {
    const char* input;
    TextCaseFormat format;
    const CultureInfo* culture;
    const char* expected;
  };
  const CultureInfo& invariant = CultureInfo::InvariantCulture();
  const Case cases[] = {
      {"MiXeD", TextCaseFormat::Raw, &invariant, "MiXeD"},
      {"stra\u00DFe", TextCaseFormat::UpperCase, &invariant, "STRA\u00DFE"},  // one code point to one
      {"\u00C0\u00C9\u00CE \u0416", TextCaseFormat::LowerCase, &invariant, "\u00E0\u00E9\u00EE \u0436"},
      {"istanbul", TextCaseFormat::UpperCase, &invariant, "ISTANBUL"},
      {"istanbul", TextCaseFormat::UpperCase, &Turkish, "\u0130STANBUL"},
      {"ISPARTA", TextCaseFormat::LowerCase, &Turkish, "\u0131sparta"},
      {"\U00010400", TextCaseFormat::LowerCase, &invariant, "\U00010428"},  // a pair maps as one
      {"hello wORLD-wide web", TextCaseFormat::TitleCase, &invariant, "Hello World-Wide Web"},
      {"don't STOP", TextCaseFormat::TitleCase, &invariant, "Don't Stop"},
      {"2nd place_holder", TextCaseFormat::TitleCase, &invariant, "2Nd Place_holder"},
      {"  spaced   out  ", TextCaseFormat::TitleCase, &invariant, "  Spaced   Out  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextUtility::ToCase(c.input, c.format, *c.culture), c.expected) << c.input;
    // For these inputs the second entry point must apply the same case format and culture as
    // ToCase and change nothing else.
    EXPECT_EQ(TextUtility::GetNonWrappedVisualStringFromBdiString(c.input, true, c.format, *c.culture), c.expected);
  }
}

TEST_F(TextUtilityTest, TitleCaseTitlesWithTheCurrentCulture) {
  // Lower case with the given culture, title case with the current one.
  EXPECT_EQ(TextUtility::ToTitleCase("IZMIR", Turkish), "Izm\u0131r");
  // From here on calls without a culture argument use Turkish, so the leading i becomes U+0130
  // rather than I.
  CultureInfo::SetCurrentCulture(Turkish);
  EXPECT_EQ(TextUtility::ToTitleCase("izmir"), "\u0130zmir");
  EXPECT_EQ(TextUtility::ToCase("izmir", TextCaseFormat::UpperCase), "\u0130ZM\u0130R");
}

TEST_F(TextUtilityTest, AnUnknownCaseFormatIsAnOutOfRangeError) {
  // A try block is used instead of a throw macro because the parameter name and the start of the
  // message are checked too.
  try {
    TextUtility::ToCase("text", static_cast<TextCaseFormat>(7));
    ADD_FAILURE() << "no error";
  } catch (const System::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "format");
    EXPECT_TRUE(e.Message().starts_with("Unsupported TextCaseFormat")) << e.Message();
  }
}

TEST_F(TextUtilityTest, RightToLeftDetection) {
  struct Case {
    const char* text;
    bool rightToLeft;
  };
  // U+10800 is stored as the units D802 DC00 and is found only if the two are joined first. The
  // entries that differ by one, U+FEFC with U+FEFD and U+10B7F with U+10B80, fix where table
  // ranges end, so an off-by-one in the lookup shows up here. The mark after "mark" shows that the
  // scan goes on to the last character.
  const Case cases[] = {
      {"", false},
      {"plain latin", false},
      {"abc \u05D0", true},     // Hebrew alef
      {"\U00010800", true},     // Cypriot syllable, a surrogate pair
      {"\u0660", false},        // Arabic-Indic digit zero: not in the table
      {"\u0627\u0644", true},   // Arabic
      {"mark\u200F", true},     // right-to-left mark
      {"\u05BF\u061C", false},  // neighbours of table entries
      {"\uFEFC", true},
      {"\uFEFD", false},
      {"\U00010B7F", true},
      {"\U00010B80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TextUtility::IsAnyCharacterRightToLeft(c.text), c.rightToLeft) << c.text;
}

TEST_F(TextUtilityTest, AnUnpairedSurrogateIsReportedWithADump) {
  const std::string text = "a\xED\xA0\x80";  // 'a' and a lone high surrogate
  const std::string expected =
      "Exception in Right-To-Left text validation.\nOriginal string:\n" + text +
      "\nHex string dump:\n61 D800\nInner exception:\nFound a high surrogate char without a following low surrogate at "
      "index: 1. The input may not be in this encoding, or may not contain valid Unicode (UTF-16) characters.";
  try {
    TextUtility::IsAnyCharacterRightToLeft(text);
    ADD_FAILURE() << "no error";
  } catch (const System::Exception& e) {
    EXPECT_EQ(e.Message(), expected);
  }
  // With throwing off the same failure is logged behind a prefix and the answer is false. The list
  // below must hold exactly one entry, which also proves that the earlier throwing call logged no
  // error.
  Exceptions::SetThrowExceptions(false);
  EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft(text));
  EXPECT_EQ(log.Messages(::Engine::LogType::Error),
            std::vector<std::string>{"Exception has not been thrown! " + expected});
  // A right-to-left character before the bad unit is found first.
  EXPECT_TRUE(TextUtility::IsAnyCharacterRightToLeft("\u05D0\xED\xB0\x80"));
}

TEST_F(TextUtilityTest, TheCharacterAtAPosition) {
  // The text has four units: a at 0, the pair at 1 and 2, and alef at 3. Position 4 is therefore
  // just past the end.
  const std::string text = "a\U00010800\u05D0";  // units: a, pair, alef
  EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(text, 0));
  EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(text, 1));
  EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(text, 3));
  EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat("", 0));
  EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(text, 4));
  EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(text, -1));
  // Three of the calls above have no character to look at, but only two errors are expected. They
  // are logged and not thrown, although the fixture has throwing turned on.
  EXPECT_EQ(log.Messages(::Engine::LogType::Error).size(), 2u);
}

TEST_F(TextUtilityTest, WhiteSpaceRemovalAndTruncation) {
  // Removal follows the Unicode notion of white space, so the no-break, em and ideographic spaces
  // go as well as the ASCII ones.
  EXPECT_EQ(TextUtility::RemoveWhitespaces(" a\tb\u00A0c\u2003d\n\u3000e "), "abcde");
  EXPECT_EQ(TextUtility::RemoveWhitespaces("\u200Bzero-width"), "\u200Bzero-width");  // not white space
  struct Case {
    const char* input;
    int maxChars;
    std::string expected;
  };
  // The limit counts UTF-16 units. The last text has the units a, D83D, DE00 and b, so a limit of
  // 2 keeps a and D83D, which comes back as the bytes ED A0 BD. Such a result ends in an unpaired
  // surrogate and is no longer valid UTF-8.
  const Case cases[] = {
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"ab", 5, "ab"},
      {"abc", 0, ""},
      {"\u00E9\u00E9\u00E9", 2, "\u00E9\u00E9"},  // units, not bytes
      {"a\U0001F600b", 2, "a\xED\xA0\xBD"},       // the cut leaves the pair's first unit
  };
  for (const Case& c : cases) EXPECT_EQ(TextUtility::Truncate(c.input, c.maxChars), c.expected) << c.input;
  EXPECT_EQ(TextUtility::Truncate("abc", -1), "");
  // A limit of 0 is a valid request for an empty string. Only the negative limit adds an error,
  // though both return the same text.
  EXPECT_EQ(log.Messages(::Engine::LogType::Error).size(), 1u);
}

}  // namespace
}  // namespace Velmarin::Testing
