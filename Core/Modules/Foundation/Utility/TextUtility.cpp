/*
 * Converts case, looks for right-to-left characters, and strips or cuts text. Most operations turn
 * the UTF-8 input into UTF-16, work on units or on whole code points, and convert back. The case
 * functions share one loop that decodes a code point, maps it and encodes the result, while
 * sentence and title casing add their own scan for where a capital belongs. Direction tests decode
 * in the same way and end in a binary search of a sorted table.
 */
#include "Core/Modules/Foundation/Utility/TextUtility.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Globalization/CharUnicodeInfo.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::Utility {

namespace {

using System::Globalization::CharUnicodeInfo;
using System::Globalization::CultureInfo;
using System::Globalization::UnicodeCategory;

// Both ends are inclusive, so a single code point is stored with first equal to last.
struct Range {
  char32_t first;
  char32_t last;
};

// The code points of bidirectional class R or AL, ascending.
constexpr std::array<Range, 66> RightToLeftRanges = {{
    {0x05BE, 0x05BE},   {0x05C0, 0x05C0},   {0x05C3, 0x05C3},   {0x05C6, 0x05C6},   {0x05D0, 0x05EA},
    {0x05F0, 0x05F4},   {0x0608, 0x0608},   {0x060B, 0x060B},   {0x060D, 0x060D},   {0x061B, 0x061B},
    {0x061E, 0x064A},   {0x066D, 0x066F},   {0x0671, 0x06D5},   {0x06E5, 0x06E6},   {0x06EE, 0x06EF},
    {0x06FA, 0x070D},   {0x0710, 0x0710},   {0x0712, 0x072F},   {0x074D, 0x07A5},   {0x07B1, 0x07B1},
    {0x07C0, 0x07EA},   {0x07F4, 0x07F5},   {0x07FA, 0x07FA},   {0x0800, 0x0815},   {0x081A, 0x081A},
    {0x0824, 0x0824},   {0x0828, 0x0828},   {0x0830, 0x083E},   {0x0840, 0x0858},   {0x085E, 0x085E},
    {0x200F, 0x200F},   {0xFB1D, 0xFB1D},   {0xFB1F, 0xFB28},   {0xFB2A, 0xFB36},   {0xFB38, 0xFB3C},
    {0xFB3E, 0xFB3E},   {0xFB40, 0xFB41},   {0xFB43, 0xFB44},   {0xFB46, 0xFBC1},   {0xFBD3, 0xFD3D},
    {0xFD50, 0xFD8F},   {0xFD92, 0xFDC7},   {0xFDF0, 0xFDFC},   {0xFE70, 0xFE74},   {0xFE76, 0xFEFC},
    {0x10800, 0x10805}, {0x10808, 0x10808}, {0x1080A, 0x10835}, {0x10837, 0x10838}, {0x1083C, 0x1083C},
    {0x1083F, 0x10855}, {0x10857, 0x1085F}, {0x10900, 0x1091B}, {0x10920, 0x10939}, {0x1093F, 0x1093F},
    {0x10A00, 0x10A00}, {0x10A10, 0x10A13}, {0x10A15, 0x10A17}, {0x10A19, 0x10A33}, {0x10A40, 0x10A47},
    {0x10A50, 0x10A58}, {0x10A60, 0x10A7F}, {0x10B00, 0x10B35}, {0x10B40, 0x10B55}, {0x10B58, 0x10B72},
    {0x10B78, 0x10B7F},
}};

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code point at `i` (a pair counts as one, a lone surrogate as itself) and its length.
char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& length) {
  // The bounds test comes before the read of the next unit, so a high surrogate at the end of the
  // text is returned alone with length 1.
  if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    length = 2;
    // The high half gives the upper ten bits and the low half the lower ten: D802 DC00 gives
    // 0x10000 + (2 << 10) + 0 = 0x10800.
    return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
  }
  length = 1;
  return text[i];
}

// The inverse of CodePointAt: 0x10400 less 0x10000 is 0x400, which gives D801 DC00. A lone
// surrogate is below 0x10000 and goes out as the single unit it came in as.
void Append(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Compares the language alone, so the region of a culture plays no part.
bool IsTurkic(const CultureInfo& culture) {
  const std::string_view language = culture.TwoLetterLanguageName();
  return language == "tr" || language == "az";
}

char32_t UpperOf(char32_t cp, bool turkic) {
  // The cast keeps the low 16 bits, so 0x1D800 would look like the surrogate 0xD800; the second
  // test limits this exit to real lone surrogates, which stay unchanged.
  if (IsSurrogate(static_cast<char16_t>(cp)) && cp < 0x10000) return cp;
  if (turkic && cp == U'i') return 0x0130;
  return CharUnicodeInfo::ToUpper(cp);
}

char32_t LowerOf(char32_t cp, bool turkic) {
  if (IsSurrogate(static_cast<char16_t>(cp)) && cp < 0x10000) return cp;
  if (turkic && cp == U'I') return 0x0131;
  if (turkic && cp == 0x0130) return U'i';
  return CharUnicodeInfo::ToLower(cp);
}

// Has no surrogate test of its own; ToTitleCase calls it for code points that IsLetter accepts.
char32_t TitleOf(char32_t cp, bool turkic) {
  if (turkic && cp == U'i') return 0x0130;
  return CharUnicodeInfo::ToTitle(cp);
}

// Gives map whole code points, so a letter stored as a surrogate pair is mapped as one character.
// The result is built apart from the input, because a mapped code point may need a different
// number of units.
template <class Map>
std::u16string MapCodePoints(std::u16string_view text, Map map) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const char32_t cp = CodePointAt(text, i, length);
    Append(out, map(cp));
    i += length;
  }
  return out;
}

// The culture is looked up once per text, not once per character.
std::u16string Upper(std::u16string_view text, const CultureInfo& culture) {
  const bool turkic = IsTurkic(culture);
  return MapCodePoints(text, [turkic](char32_t cp) { return UpperOf(cp, turkic); });
}

std::u16string Lower(std::u16string_view text, const CultureInfo& culture) {
  const bool turkic = IsTurkic(culture);
  return MapCodePoints(text, [turkic](char32_t cp) { return LowerOf(cp, turkic); });
}

bool IsLetter(char32_t cp) { return CharUnicodeInfo::IsLetter(cp); }

// Characters that end a word of the title casing: white space, controls, symbols and
// punctuation other than connectors and the apostrophe.
bool IsWordSeparator(char32_t cp) {
  // The apostrophe belongs to OtherPunctuation, which is listed below as a separator. Without this
  // early exit "don't" would become "Don'T".
  if (cp == U'\'') return false;
  switch (CharUnicodeInfo::GetUnicodeCategory(cp)) {
    case UnicodeCategory::SpaceSeparator:
    case UnicodeCategory::LineSeparator:
    case UnicodeCategory::ParagraphSeparator:
    case UnicodeCategory::Control:
    case UnicodeCategory::Format:
    case UnicodeCategory::DashPunctuation:
    case UnicodeCategory::OpenPunctuation:
    case UnicodeCategory::ClosePunctuation:
    case UnicodeCategory::InitialQuotePunctuation:
    case UnicodeCategory::FinalQuotePunctuation:
    case UnicodeCategory::OtherPunctuation:
    case UnicodeCategory::MathSymbol:
    case UnicodeCategory::CurrencySymbol:
    case UnicodeCategory::ModifierSymbol:
    case UnicodeCategory::OtherSymbol:
      return true;
    // Letters, marks, digits and connector punctuation such as '_' end up here and keep the
    // current word open.
    default:
      return false;
  }
}

bool IsWhiteUnit(char16_t unit) { return System::Utf::IsWhiteSpace(unit); }

// Returns a view into the caller's text, so that text must outlive the result. Text made of white
// space alone gives an empty view.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsWhiteUnit(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteUnit(text.back())) text.remove_suffix(1);
  return text;
}

std::string HexDump(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A 16-bit unit prints as at most four hex digits plus the terminator, so eight bytes are
    // enough.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(text[i]));
    if (i > 0) out.push_back(' ');
    out += buffer;
  }
  return out;
}

}  // namespace

// ---- Case

std::string TextUtility::ToCase(std::string_view item, TextCaseFormat format) {
  return ToCase(item, format, CultureInfo::CurrentCulture());
}

// The cases return directly, and there is no default label, so a value outside the enumeration
// falls through to the throw at the end.
std::string TextUtility::ToCase(std::string_view item, TextCaseFormat format, const CultureInfo& culture) {
  switch (format) {
    case TextCaseFormat::Raw:
      return std::string(item);
    case TextCaseFormat::UpperCase:
      return System::Utf::FromUtf16(Upper(System::Utf::ToUtf16(item), culture));
    case TextCaseFormat::LowerCase:
      return System::Utf::FromUtf16(Lower(System::Utf::ToUtf16(item), culture));
    case TextCaseFormat::SentenceCase:
      return ToSentenceCase(item, u'.', culture);
    case TextCaseFormat::TitleCase:
      return ToTitleCase(item, culture);
  }
  throw System::ArgumentOutOfRangeException("format", "Unsupported TextCaseFormat");
}

std::string TextUtility::ToSentenceCase(std::string_view item, char16_t delimiter) {
  return ToSentenceCase(item, delimiter, CultureInfo::CurrentCulture());
}

std::string TextUtility::ToSentenceCase(std::string_view item, const CultureInfo& culture) {
  return ToSentenceCase(item, u'.', culture);
}

// Splits the trimmed text at the delimiter, then rebuilds it part by part. Case is set on the
// first non-white character even if it is not a letter: in "3 Apples" the 3 takes the capital's
// place and the result is "3 apples".
std::string TextUtility::ToSentenceCase(std::string_view item, char16_t delimiter, const CultureInfo& culture) {
  if (item.empty()) return std::string(item);
  // The trimmed text and the parts are views into this string, so it must stay alive and unchanged
  // until the output is built.
  const std::u16string whole = System::Utf::ToUtf16(item);
  const std::u16string_view text = Trim(whole);
  if (text.empty()) return {};
  const bool turkic = IsTurkic(culture);
  const bool endsWithDelimiter = text.back() == delimiter;

  std::vector<std::u16string_view> parts;
  // Adjacent delimiters give empty parts: "a..b" splits into "a", "" and "b". The text after the
  // last delimiter is added too, even when it is empty.
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(delimiter, start);
    if (at == std::u16string_view::npos) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }

  std::u16string out;
  // A final delimiter leaves an empty last part: "a." splits into "a" and "". That part is left
  // out because the loop already writes a delimiter after "a"; counting it would give "A..".
  const std::size_t count = endsWithDelimiter ? parts.size() - 1 : parts.size();
  for (std::size_t p = 0; p < count; ++p) {
    const std::u16string_view part = parts[p];
    std::size_t first = 0;
    while (first < part.size() && IsWhiteUnit(part[first])) ++first;
    // A part of white space alone adds nothing, but its delimiter is still written below: "a. .b"
    // becomes "A..B".
    if (first < part.size()) {
      out.append(part.substr(0, first));
      std::size_t length = 1;
      const char32_t cp = CodePointAt(part, first, length);
      Append(out, UpperOf(cp, turkic));
      // Starts after the whole first code point, which is two units for a surrogate pair.
      out += Lower(part.substr(first + length), culture);
    }
    // Between parts the delimiter is put back; after the last counted part it appears when the
    // text ended with one.
    if (endsWithDelimiter || p + 1 < parts.size()) out.push_back(delimiter);
  }
  return System::Utf::FromUtf16(out);
}

std::string TextUtility::ToTitleCase(std::string_view item) { return ToTitleCase(item, CultureInfo::CurrentCulture()); }

// One pass over the lowered text with a flag for being inside a word. A word opens at a letter,
// not at a digit, so "3d" becomes "3D", while "a1b" becomes "A1b" because the digit does not close
// the word.
std::string TextUtility::ToTitleCase(std::string_view item, const CultureInfo& culture) {
  // Lowering everything first lets the loop copy the other letters as they are: "HELLO WORLD"
  // becomes "Hello World".
  const std::u16string lower = Lower(System::Utf::ToUtf16(item), culture);
  const bool turkic = IsTurkic(CultureInfo::CurrentCulture());
  std::u16string out;
  out.reserve(lower.size());
  bool inWord = false;
  for (std::size_t i = 0; i < lower.size();) {
    std::size_t length = 1;
    const char32_t cp = CodePointAt(lower, i, length);
    if (!inWord && IsLetter(cp)) {
      Append(out, TitleOf(cp, turkic));
      inWord = true;
    } else {
      Append(out, cp);
      if (inWord && IsWordSeparator(cp)) inWord = false;
    }
    i += length;
  }
  return System::Utf::FromUtf16(out);
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                                TextCaseFormat caseFormat) {
  return GetNonWrappedVisualStringFromBdiString(text, rightToLeft, caseFormat, CultureInfo::CurrentCulture());
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool /*rightToLeft*/,
                                                                TextCaseFormat caseFormat,
                                                                const CultureInfo& cultureInfo) {
  return ToCase(text, caseFormat, cultureInfo);
}

// ---- Right to left

bool TextUtility::IsRightToLeftCodePoint(char32_t codePoint) {
  // Searches the half-open span from low to high, which relies on the table being ascending and
  // free of overlaps. For 0x05D0 mid runs through 33, 16, 8 and 4, where the entry 05D0 to 05EA
  // matches. A new range must go in at its sorted place.
  std::size_t low = 0, high = RightToLeftRanges.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (codePoint < RightToLeftRanges[mid].first) {
      high = mid;
    } else if (codePoint > RightToLeftRanges[mid].last) {
      low = mid + 1;
    } else {
      return true;
    }
  }
  return false;
}

// Stops at the first right-to-left character, so a broken surrogate after it is not reported. The
// index in the message counts UTF-16 units, not bytes of the input.
bool TextUtility::IsAnyCharacterRightToLeft(std::string_view text) {
  if (text.empty()) return false;
  const std::u16string units = System::Utf::ToUtf16(text);
  for (std::size_t i = 0; i < units.size();) {
    const char16_t unit = units[i];
    std::string failure;
    if (IsHighSurrogate(unit) && (i + 1 >= units.size() || !IsLowSurrogate(units[i + 1]))) {
      failure = "Found a high surrogate char without a following low surrogate at index: " + std::to_string(i) +
                ". The input may not be in this encoding, or may not contain valid Unicode (UTF-16) characters.";
    } else if (IsLowSurrogate(unit)) {
      // A valid pair is stepped over as two units, so a low surrogate met at this point has no
      // high one before it.
      failure = "Found a low surrogate char without a preceding high surrogate at index: " + std::to_string(i) +
                ". The input may not be in this encoding, or may not contain valid Unicode (UTF-16) characters.";
    }
    if (!failure.empty()) {
      Exceptions::Throw(System::Exception("Exception in Right-To-Left text validation.\nOriginal string:\n" +
                                          std::string(text) + "\nHex string dump:\n" + HexDump(units) +
                                          "\nInner exception:\n" + failure));
      // Gives the caller an answer when the diagnostics call returns instead of throwing.
      return false;
    }
    std::size_t length = 1;
    if (IsRightToLeftCodePoint(CodePointAt(units, i, length))) return true;
    i += length;
  }
  return false;
}

bool TextUtility::IsCharacterRAndAlCat(std::string_view text, std::int32_t positionInText) {
  if (text.empty()) return false;
  const std::u16string units = System::Utf::ToUtf16(text);
  // The negative test comes first, because the cast would turn a negative position into a large
  // one.
  if (positionInText < 0 || static_cast<std::size_t>(positionInText) >= units.size()) {
    Log::ErrorFormat("Position {0} is outside the text of {1} characters.", positionInText,
                     static_cast<std::int32_t>(units.size()));
    return false;
  }
  std::size_t length = 1;
  // A position on the second half of a pair reads the low surrogate alone, which is not in the
  // table, so the answer is false.
  return IsRightToLeftCodePoint(CodePointAt(units, static_cast<std::size_t>(positionInText), length));
}

// ---- White space and length

std::string TextUtility::RemoveWhitespaces(std::string_view input) {
  std::u16string units = System::Utf::ToUtf16(input);
  // Unicode's white space characters all lie below 0x10000, so testing single units is enough and
  // pairs need no decoding.
  std::erase_if(units, IsWhiteUnit);
  return System::Utf::FromUtf16(units);
}

std::string TextUtility::Truncate(std::string_view input, std::int32_t maxChars) {
  if (maxChars < 0) {
    Log::ErrorFormat("Cannot truncate a text to {0} characters.", maxChars);
    return {};
  }
  const std::u16string units = System::Utf::ToUtf16(input);
  // Compares units, not bytes: "é" takes two bytes in UTF-8 but one unit, so a limit of 1 returns
  // it unchanged.
  if (units.size() <= static_cast<std::size_t>(maxChars)) return std::string(input);
  // The cut is made by unit and may fall between the two halves of a surrogate pair.
  return System::Utf::FromUtf16(std::u16string_view(units).substr(0, static_cast<std::size_t>(maxChars)));
}

}  // namespace Velmarin::Utility
