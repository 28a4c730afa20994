/*
 * Checks Unicode category lookup, one-to-one case mapping and the letter test on single code
 * points, with one table of samples and a few direct calls.
 */
#include <gtest/gtest.h>

#include "Platform/Runtime/Globalization/CharUnicodeInfo.h"

namespace {

using System::Globalization::CharUnicodeInfo;
using System::Globalization::UnicodeCategory;

struct CategoryCase {
  // A full 32-bit code point, so a surrogate can be given by number; a character literal cannot
  // name one.
  char32_t codePoint;
  UnicodeCategory category;
};

// The runtime's numbering differs from the character database's own: each row checks one
// category lands on the runtime's value.
TEST(CharUnicodeInfoTest, CategoriesUseTheRuntimeNumbering) {
  // The thirty rows take one sample from each general category. U+0378 stands for code points
  // without an assigned character.
  const CategoryCase cases[] = {
      {U'A', UnicodeCategory::UppercaseLetter},      {U'z', UnicodeCategory::LowercaseLetter},
      {0x01C5, UnicodeCategory::TitlecaseLetter},    {0x02B0, UnicodeCategory::ModifierLetter},
      {0x05D0, UnicodeCategory::OtherLetter},        {0x0301, UnicodeCategory::NonSpacingMark},
      {0x0903, UnicodeCategory::SpacingCombiningMark}, {0x20DD, UnicodeCategory::EnclosingMark},
      {U'7', UnicodeCategory::DecimalDigitNumber},   {0x2162, UnicodeCategory::LetterNumber},
      {0x00B2, UnicodeCategory::OtherNumber},        {U' ', UnicodeCategory::SpaceSeparator},
      {0x2028, UnicodeCategory::LineSeparator},      {0x2029, UnicodeCategory::ParagraphSeparator},
      {U'\n', UnicodeCategory::Control},             {0x200B, UnicodeCategory::Format},
      {0xD800, UnicodeCategory::Surrogate},          {0xE000, UnicodeCategory::PrivateUse},
      {U'_', UnicodeCategory::ConnectorPunctuation}, {U'-', UnicodeCategory::DashPunctuation},
      {U'(', UnicodeCategory::OpenPunctuation},      {U')', UnicodeCategory::ClosePunctuation},
      {0x00AB, UnicodeCategory::InitialQuotePunctuation}, {0x00BB, UnicodeCategory::FinalQuotePunctuation},
      {U'!', UnicodeCategory::OtherPunctuation},     {U'+', UnicodeCategory::MathSymbol},
      {U'$', UnicodeCategory::CurrencySymbol},       {U'^', UnicodeCategory::ModifierSymbol},
      {0x00A9, UnicodeCategory::OtherSymbol},        {0x0378, UnicodeCategory::OtherNotAssigned},
  };
  for (const CategoryCase& c : cases) {
    // The code point is cast because a char32_t cannot be streamed as a number; with std::hex a
    // failure shows it in the usual U+ notation.
    EXPECT_EQ(CharUnicodeInfo::GetUnicodeCategory(c.codePoint), c.category) << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

// A mapping returns exactly one code point, so a character whose capital needs two letters comes
// back unchanged. Characters without case, such as '7', are returned as they are.
TEST(CharUnicodeInfoTest, SimpleCaseMappingsAreOneToOne) {
  EXPECT_EQ(CharUnicodeInfo::ToUpper(U'a'), U'A');
  EXPECT_EQ(CharUnicodeInfo::ToLower(0x0130), U'i');  // dotted capital I, invariant rule
  EXPECT_EQ(CharUnicodeInfo::ToUpper(0x00DF), 0x00DFu);  // sharp s has no one-letter capital
  EXPECT_EQ(CharUnicodeInfo::ToTitle(0x01C6), 0x01C5u);  // dz digraph takes its title form
  EXPECT_EQ(CharUnicodeInfo::ToUpper(U'7'), U'7');
  EXPECT_TRUE(CharUnicodeInfo::IsLetter(0x05D0));
  // A combining mark belongs to the text of a word but is not itself a letter.
  EXPECT_FALSE(CharUnicodeInfo::IsLetter(0x0301));
}

}  // namespace
