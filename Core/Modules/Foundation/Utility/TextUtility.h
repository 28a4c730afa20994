#pragma once
// Text helpers of the SDK's toolkit: case conversion (with a culture), right-to-left
// detection, white-space removal and truncation.
//
//   TextUtility::ToCase("hello world. bye", TextCaseFormat::SentenceCase);  // "Hello world. Bye"
//   TextUtility::IsAnyCharacterRightToLeft(title);                          // Hebrew, Arabic, ...
//
// Texts are UTF-8 here and are measured and cut in UTF-16 code units, as the runtime's
// strings are (a lone surrogate is kept as its three-byte form, see Platform/Runtime/Utf.h).
// Case mapping is the runtime's: one code point to one code point (simple Unicode case
// mapping), with the Turkish and Azerbaijani dotted and dotless i for those cultures.
// Operations that take a culture use the current culture when none is given.

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Runtime/Globalization/CultureInfo.h"

namespace Velmarin::Utility {

enum class TextCaseFormat : std::int32_t { Raw = 0, UpperCase = 1, LowerCase = 2, SentenceCase = 3, TitleCase = 4 };

class TextUtility {
 public:
  using CultureInfo = System::Globalization::CultureInfo;

  TextUtility() = delete;

  // Raw: unchanged; UpperCase, LowerCase: the culture's case; SentenceCase: ToSentenceCase
  // with '.'; TitleCase: ToTitleCase. Any other value: ArgumentOutOfRangeException naming
  // "format" ("Unsupported TextCaseFormat").
  static std::string ToCase(std::string_view item, TextCaseFormat format);
  static std::string ToCase(std::string_view item, TextCaseFormat format, const CultureInfo& culture);

  // Trims white space at both ends; then, per part between delimiters (empty parts kept),
  // the first non-white character upper case and the rest lower case, the white space
  // before it kept; parts of white space only vanish. A final delimiter is kept.
  static std::string ToSentenceCase(std::string_view item, char16_t delimiter = u'.');
  static std::string ToSentenceCase(std::string_view item, const CultureInfo& culture);
  static std::string ToSentenceCase(std::string_view item, char16_t delimiter, const CultureInfo& culture);

  // Lower case with the culture, then each word's first letter in title case (the current
  // culture's). A word is a run of letters, marks, digits, connector punctuation and
  // apostrophes.
  static std::string ToTitleCase(std::string_view item);
  static std::string ToTitleCase(std::string_view item, const CultureInfo& culture);

  // `ToCase(text, caseFormat, culture)`; the right-to-left flag has no effect.
  static std::string GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                            TextCaseFormat caseFormat);
  static std::string GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                            TextCaseFormat caseFormat, const CultureInfo& cultureInfo);

  // Whether some code point is of bidirectional class R or AL (the table in the source).
  // An unpaired surrogate is an error of the diagnostics switch (with a dump of the text)
  // and gives false.
  static bool IsAnyCharacterRightToLeft(std::string_view text);
  // Whether the code point at that UTF-16 position (a surrogate pair is one code point) is
  // right-to-left; false for an empty text and, with an error line, for a position outside it.
  static bool IsCharacterRAndAlCat(std::string_view text, std::int32_t positionInText);
  // Whether one code point is in the right-to-left table.
  static bool IsRightToLeftCodePoint(char32_t codePoint);

  // The text without any Unicode white space.
  static std::string RemoveWhitespaces(std::string_view input);
  // The first `maxChars` UTF-16 units when the text is longer, else the text; a negative
  // count gives an empty text and an error line.
  static std::string Truncate(std::string_view input, std::int32_t maxChars);
};

}  // namespace Velmarin::Utility
