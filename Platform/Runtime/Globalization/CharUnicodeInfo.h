#pragma once
// The runtime's Unicode character database: the general category of a code point and its
// simple (one code point to one code point) case mappings, as `char.GetUnicodeCategory`,
// `char.ToUpperInvariant` and `TextInfo.ToTitleCase` see them. Culture-specific rules (the
// Turkic dotted and dotless i) are the caller's: these are the invariant mappings.

#include <cstdint>

namespace System::Globalization {

// The runtime's numbering of the general categories.
enum class UnicodeCategory : std::uint8_t {
  UppercaseLetter = 0,
  LowercaseLetter = 1,
  TitlecaseLetter = 2,
  ModifierLetter = 3,
  OtherLetter = 4,
  NonSpacingMark = 5,
  SpacingCombiningMark = 6,
  EnclosingMark = 7,
  DecimalDigitNumber = 8,
  LetterNumber = 9,
  OtherNumber = 10,
  SpaceSeparator = 11,
  LineSeparator = 12,
  ParagraphSeparator = 13,
  Control = 14,
  Format = 15,
  Surrogate = 16,
  PrivateUse = 17,
  ConnectorPunctuation = 18,
  DashPunctuation = 19,
  OpenPunctuation = 20,
  ClosePunctuation = 21,
  InitialQuotePunctuation = 22,
  FinalQuotePunctuation = 23,
  OtherPunctuation = 24,
  MathSymbol = 25,
  CurrencySymbol = 26,
  ModifierSymbol = 27,
  OtherSymbol = 28,
  OtherNotAssigned = 29,
};

class CharUnicodeInfo {
 public:
  static UnicodeCategory GetUnicodeCategory(char32_t codePoint);
  static bool IsLetter(char32_t codePoint);

  // Simple case mappings; a code point without a mapping is returned as it is.
  static char32_t ToUpper(char32_t codePoint);
  static char32_t ToLower(char32_t codePoint);
  static char32_t ToTitle(char32_t codePoint);
};

}  // namespace System::Globalization
