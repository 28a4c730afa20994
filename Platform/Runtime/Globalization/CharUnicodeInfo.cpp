/*
 * Answers questions about one code point at a time by asking ICU. The category lookup translates
 * ICU's answer into the runtime's numbering, and the letter test builds on that result, while the
 * three case mappings pass straight through. No state is kept, so calls may come in any order.
 */
#include "Platform/Runtime/Globalization/CharUnicodeInfo.h"

#include <unicode/uchar.h>

namespace System::Globalization {

UnicodeCategory CharUnicodeInfo::GetUnicodeCategory(char32_t codePoint) {
  // The two enumerations number the categories differently, so a plain cast would give wrong
  // answers: ICU has uppercase letters at 1 and the runtime has them at 0.
  switch (u_charType(static_cast<UChar32>(codePoint))) {
    case U_UPPERCASE_LETTER: return UnicodeCategory::UppercaseLetter;
    case U_LOWERCASE_LETTER: return UnicodeCategory::LowercaseLetter;
    case U_TITLECASE_LETTER: return UnicodeCategory::TitlecaseLetter;
    case U_MODIFIER_LETTER: return UnicodeCategory::ModifierLetter;
    case U_OTHER_LETTER: return UnicodeCategory::OtherLetter;
    case U_NON_SPACING_MARK: return UnicodeCategory::NonSpacingMark;
    case U_COMBINING_SPACING_MARK: return UnicodeCategory::SpacingCombiningMark;
    case U_ENCLOSING_MARK: return UnicodeCategory::EnclosingMark;
    case U_DECIMAL_DIGIT_NUMBER: return UnicodeCategory::DecimalDigitNumber;
    case U_LETTER_NUMBER: return UnicodeCategory::LetterNumber;
    case U_OTHER_NUMBER: return UnicodeCategory::OtherNumber;
    case U_SPACE_SEPARATOR: return UnicodeCategory::SpaceSeparator;
    case U_LINE_SEPARATOR: return UnicodeCategory::LineSeparator;
    case U_PARAGRAPH_SEPARATOR: return UnicodeCategory::ParagraphSeparator;
    case U_CONTROL_CHAR: return UnicodeCategory::Control;
    case U_FORMAT_CHAR: return UnicodeCategory::Format;
    case U_SURROGATE: return UnicodeCategory::Surrogate;
    case U_PRIVATE_USE_CHAR: return UnicodeCategory::PrivateUse;
    case U_CONNECTOR_PUNCTUATION: return UnicodeCategory::ConnectorPunctuation;
    case U_DASH_PUNCTUATION: return UnicodeCategory::DashPunctuation;
    case U_START_PUNCTUATION: return UnicodeCategory::OpenPunctuation;
    case U_END_PUNCTUATION: return UnicodeCategory::ClosePunctuation;
    case U_INITIAL_PUNCTUATION: return UnicodeCategory::InitialQuotePunctuation;
    case U_FINAL_PUNCTUATION: return UnicodeCategory::FinalQuotePunctuation;
    case U_OTHER_PUNCTUATION: return UnicodeCategory::OtherPunctuation;
    case U_MATH_SYMBOL: return UnicodeCategory::MathSymbol;
    case U_CURRENCY_SYMBOL: return UnicodeCategory::CurrencySymbol;
    case U_MODIFIER_SYMBOL: return UnicodeCategory::ModifierSymbol;
    case U_OTHER_SYMBOL: return UnicodeCategory::OtherSymbol;
    // ICU's U_UNASSIGNED, its value 0, has no case above and ends here.
    default: return UnicodeCategory::OtherNotAssigned;
  }
}

bool CharUnicodeInfo::IsLetter(char32_t codePoint) {
  // Relies on the five letter categories being numbered 0 to 4, ahead of the rest. U+2160, a Roman
  // numeral, is LetterNumber (9) and so not a letter.
  return GetUnicodeCategory(codePoint) <= UnicodeCategory::OtherLetter;
}

// One code point can't grow into two here: U+00DF (sharp s) comes back unchanged, not as "SS".
char32_t CharUnicodeInfo::ToUpper(char32_t codePoint) {
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(codePoint)));
}

char32_t CharUnicodeInfo::ToLower(char32_t codePoint) {
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(codePoint)));
}

// Differs from ToUpper for digraphs: U+01C6 gives U+01C5 here but U+01C4 there.
char32_t CharUnicodeInfo::ToTitle(char32_t codePoint) {
  return static_cast<char32_t>(u_totitle(static_cast<UChar32>(codePoint)));
}

}  // namespace System::Globalization
