/*
 * Turns numbers into text under standard and custom .NET format strings, and fills composite
 * strings such as "{0,8:F2}". A value is first reduced to a Number, meaning decimal digits plus a
 * scale; then NumberToString applies a standard letter or NumberToStringFormat interprets a custom
 * pattern. Floating values are rounded to the needed digits before a standard letter is applied,
 * while integers are rounded during it. AppendFormatArgs parses the items and lets each boxed
 * argument append itself. Results are appended to the caller's string, so text already there stays
 * in front.
 */
#include "Platform/Runtime/Format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Utf.h"

namespace System {

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";

[[noreturn]] void ThrowFormat(const char* message) { throw FormatException(message); }

// "G" without a precision (the round-trip text) writes exponent notation once the integer
// digits would exceed the larger of these and the number of round-trip digits (1E+15 for a
// double, 1E+07 for a float, while 9007199254740992 stays plain).
constexpr int kDoublePrecision = 15;
constexpr int kSinglePrecision = 7;
// Significant digits a custom format sees.
constexpr int kDoubleCustomPrecision = 15;
constexpr int kSingleCustomPrecision = 7;
// An exact double never has more significant digits than this (767); beyond them all are zeros.
constexpr int kMaxDigits = 780;

constexpr std::string_view kCurrencySymbol = "\xC2\xA4";  // U+00A4, the invariant currency sign
constexpr std::string_view kPerMille = "\xE2\x80\xB0";    // U+2030

// A decimal number: value = 0.d1d2d3... * 10^scale. Digits are ASCII, NUL-terminated, and
// carry no trailing zeros once rounded; no digits means zero.
struct Number {
  char digits[kMaxDigits + 2];
  int count = 0;
  // 123.45 is held as "12345" with scale 3, and 0.0012 as "12" with scale -2.
  int scale = 0;
  bool negative = false;
  bool floating = false;  // floating-point values keep the sign of a zero

  Number() { digits[0] = '\0'; }
  // Keeps the terminator in step with the count, since the writers below stop at the NUL and do
  // not look at the count.
  void SetCount(int n) {
    count = n;
    digits[n] = '\0';
  }
};

// ---------------------------------------------------------------------------------------------
// Digits of values

void IntegerNumber(Number& n, std::uint64_t magnitude, bool negative) {
  n.negative = negative;
  n.floating = false;
  // Zero is stored without digits; the writers and the section choice recognise it by an empty
  // first digit.
  if (magnitude == 0) {
    n.SetCount(0);
    n.scale = 0;
    return;
  }
  const auto res = std::to_chars(n.digits, n.digits + 24, magnitude);
  const int len = static_cast<int>(res.ptr - n.digits);
  // An integer has as many places before the point as it has digits: 1200 gives "1200" with scale
  // 4. Its trailing zeros stay until RoundNumber cuts them.
  n.scale = len;
  n.SetCount(len);
}

// Parses the output of to_chars in scientific form ("d.ddde+XX") into digits and scale.
void ReadScientific(Number& n, const char* text, const char* end) {
  int count = 0;
  const char* p = text;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') n.digits[count++] = *p;
  int exponent = 0;
  if (p < end) {
    ++p;
    const bool minus = *p == '-';
    // from_chars does not accept a leading '+', so the sign is consumed here and applied
    // afterwards.
    if (*p == '+' || *p == '-') ++p;
    std::from_chars(p, end, exponent);
    if (minus) exponent = -exponent;
  }
  // The text has its point after the first digit, a Number before it. "1.25e+02" becomes "125"
  // with scale 3.
  n.scale = exponent + 1;
  n.SetCount(count);
}

// Dropping zeros at the end leaves the scale as it is, because digits count from the front: "1200"
// and "12" with scale 4 are the same value.
void StripTrailingZeros(Number& n) {
  int count = n.count;
  while (count > 0 && n.digits[count - 1] == '0') --count;
  n.SetCount(count);
  if (count == 0) n.scale = 0;
}

// Shortest digits that read back as the same double (or float).
void ShortestNumber(Number& n, double magnitude, bool single) {
  char buf[64];
  // A float has to be narrowed back before its digits are taken. As a double, 0.1f would need
  // 0.10000000149011612 to read back; as a float, "0.1" is enough.
  const auto res = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(magnitude), std::chars_format::scientific)
                          : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  ReadScientific(n, buf, res.ptr);
  StripTrailingZeros(n);
}

// Parses the output of to_chars in fixed form ("123.4500", "0.0012") into digits and scale.
void ReadFixed(Number& n, const char* text, const char* end) {
  const char* dot = text;
  while (dot < end && *dot != '.') ++dot;
  int count = 0;
  bool seen = false;
  for (const char* p = text; p < dot; ++p) {
    // Leading zeros are not digits of a Number. For "0.0012" the integer part adds nothing, each
    // zero after the point lowers the scale by one, and the result is "12" with scale -2.
    if (!seen && *p == '0') continue;
    seen = true;
    n.digits[count++] = *p;
  }
  int scale = count;
  for (const char* p = dot + 1; p < end && count < kMaxDigits; ++p) {
    if (!seen) {
      if (*p == '0') {
        --scale;
        continue;
      }
      seen = true;
    }
    n.digits[count++] = *p;
  }
  // Text made of zeros alone leaves no digits, and its scale is reset to that of zero.
  n.scale = seen ? scale : 0;
  n.SetCount(count);
}

// The exact value of a finite double is m / 2^k: it has exactly k decimal digits after the
// point, the last of them a 5 (none for an integer).
int FractionDigits(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  // Normal values have an implicit top bit that is not stored; subnormal ones, with a biased
  // exponent of 0, do not.
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (biased != 0 ? std::uint64_t{1} << 52 : 0);
  if (mantissa == 0) return 0;
  // The exponent of the lowest set bit. 0.375 is 3 / 2^3, so this is -3 and the value has three
  // fraction digits.
  const int lowest = (biased != 0 ? biased - 1075 : -1074) + std::countr_zero(mantissa);
  return lowest < 0 ? -lowest : 0;
}

// Whether an integer-valued double is an odd multiple of 5 * 10^zeros (a midpoint between
// two multiples of 10^(zeros + 1)).
bool IsIntegerMidpoint(double magnitude, int zeros) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (biased != 0 ? std::uint64_t{1} << 52 : 0);
  if (mantissa == 0 || zeros < 0 || zeros > 21) return false;  // 5^23 exceeds any mantissa
  const int trailing = std::countr_zero(mantissa);
  mantissa >>= trailing;
  // 5 * 10^zeros is 5^(zeros + 1) * 2^zeros, so an odd multiple has exactly `zeros` factors of
  // two. For 2500 and zeros = 2 the odd part is 625, divisible by 125, so it lies halfway between
  // 2000 and 3000.
  if ((biased != 0 ? biased - 1075 : -1074) + trailing != zeros) return false;  // value = odd * 2^zeros
  std::uint64_t power = 5;
  for (int i = 0; i < zeros; ++i) power *= 5;
  return mantissa % power == 0;
}

// Keeps the first `keep` digits, one unit of the last of them higher.
void RoundUp(Number& n, int keep) {
  // Nines at the end of the kept part turn into zeros and are dropped: "1995" keeping 3 becomes
  // "2". If all kept digits are nines, or none are kept, the result is "1" one place higher, as
  // when 0.5 is rounded to no decimals.
  int i = keep;
  while (i > 0 && n.digits[i - 1] == '9') --i;
  if (i == 0) {
    n.digits[0] = '1';
    n.SetCount(1);
    ++n.scale;
    return;
  }
  ++n.digits[i - 1];
  n.SetCount(i);
}

// The runtime rounds half away from zero on the exact value; to_chars rounds correctly too,
// but half to even. The two differ only on an exact midpoint, which the binary value tells.

// Digits of a finite, non-zero magnitude rounded to `count` significant digits.
void SignificantNumber(Number& n, double magnitude, int count) {
  char buf[kMaxDigits + 16];
  const int request = std::min(count, kMaxDigits);
  // In scientific form the precision counts digits after the first one, hence one less than the
  // significant digits wanted.
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, request - 1);
  ReadScientific(n, buf, res.ptr);
  if (count < kMaxDigits) {
    // A midpoint has exactly count + 1 significant digits, the last a 5. (When to_chars carried
    // into a new digit, it rounded up, which is right for a midpoint too.)
    const int fraction = FractionDigits(magnitude);
    // With a fraction, scale plus fraction digits is the number of significant digits. Rounding
    // 2.5 to one digit gives 1 + 1 == 2, a midpoint, so the "2" from to_chars is replaced by "3".
    const bool midpoint = fraction > 0 ? n.scale + fraction == count + 1
                                       : IsIntegerMidpoint(magnitude, n.scale - count - 1);
    if (midpoint) {
      // Precision `count` yields count + 1 digits, which is all that a midpoint has.
      res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, count);
      ReadScientific(n, buf, res.ptr);  // exact
      RoundUp(n, count);
    }
  }
  StripTrailingZeros(n);
}

// Digits of a finite, non-zero magnitude rounded to `decimals` digits after the point.
void FixedNumber(Number& n, double magnitude, int decimals) {
  char buf[1400];  // 309 integer digits, the point, at most 1074 exact fraction digits
  const int fraction = FractionDigits(magnitude);
  if (decimals >= fraction - 1) {
    // Exact digits; with one digit too many, the value is a midpoint (its last digit is a 5).
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, fraction);
    ReadFixed(n, buf, res.ptr);
    // 0.125 to two decimals: three fraction digits give "125" with scale 0, two are kept, and the
    // result is 0.13 where half to even would give 0.12.
    if (decimals == fraction - 1) RoundUp(n, n.scale + decimals);
  } else {
    // At least two digits are being cut and the last is a 5, so the value cannot be a midpoint and
    // the rounding of to_chars stands.
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals);
    ReadFixed(n, buf, res.ptr);
  }
  StripTrailingZeros(n);
}

// Rounds the digits at `pos`. Digits computed for a standard format are already correctly
// rounded; those a custom format reads round up from a '5'.
void RoundNumber(Number& n, int pos, bool isCorrectlyRounded) {
  // `pos` may lie past the last digit, where the scan stops at the NUL, or be negative, where
  // nothing is kept and the number becomes zero.
  int i = 0;
  while (i < pos && n.digits[i] != '\0') ++i;
  if (i == pos && n.digits[i] != '\0' && !isCorrectlyRounded && n.digits[i] >= '5') {
    while (i > 0 && n.digits[i - 1] == '9') --i;
    if (i > 0) {
      ++n.digits[i - 1];
    } else {
      ++n.scale;
      n.digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && n.digits[i - 1] == '0') --i;
  }
  // Nothing is left after rounding, so the number takes the form of zero that the writers expect.
  if (i == 0) {
    if (!n.floating) n.negative = false;  // integers have no negative zero
    n.scale = 0;
  }
  n.SetCount(i);
}

// ---------------------------------------------------------------------------------------------
// Format strings

// The standard format letter and its precision (-1: none), or '\0' for a custom format.
char ParseFormatSpecifier(std::string_view format, int& precision) {
  // "F2" gives 'F' with 2, "F" gives 'F' with -1, and "F0" keeps its explicit 0. A letter followed
  // by anything but digits, or a first character that is no letter, makes the whole string a
  // custom format.
  precision = -1;
  if (format.empty()) return 'G';
  const char c = format[0];
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    int value = 0;
    std::size_t i = 1;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      // Checked before the multiplication, so the value stays at or below 999999999 and cannot
      // overflow an int.
      if (value >= 100000000) ThrowFormat(kBadSpecifier);
      value = value * 10 + (format[i++] - '0');
    }
    if (i == format.size() || format[i] == '\0') {
      precision = i == 1 ? -1 : value;
      return c;
    }
  }
  return c == '\0' ? 'G' : '\0';
}

// The digits are padded to `minDigits`, not counting the sign: 5 with three digits and a plus sign
// is written as "E+005".
void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
  out += expChar;
  if (value < 0) {
    out += '-';
    value = -value;
  } else if (positiveSign) {
    out += '+';
  }
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  const int len = static_cast<int>(res.ptr - buf);
  if (len < minDigits) out.append(static_cast<std::size_t>(minDigits - len), '0');
  out.append(buf, res.ptr);
}

// Integer part, then `decimals` fraction digits; groups of three when grouped.
void AppendFixed(std::string& out, const Number& n, int decimals, bool grouped) {
  const char* dig = n.digits;
  int digPos = n.scale;
  if (digPos > 0) {
    for (int i = 0; i < digPos; ++i) {
      // Stripped zeros are supplied again here, so "12" with scale 4 prints as 1200.
      out += *dig != '\0' ? *dig++ : '0';
      const int left = digPos - 1 - i;
      // `left` is how many integer digits are still to come. For 1234567 it is 6 after the first
      // digit and 3 after the fourth, giving 1,234,567.
      if (grouped && left > 0 && left % 3 == 0) out += ',';
    }
  } else {
    out += '0';
  }
  if (decimals > 0) {
    out += '.';
    // A negative scale means zeros between the point and the first digit. They use up decimals, so
    // a coarse precision cannot be exceeded.
    if (digPos < 0) {
      const int zeroes = std::min(-digPos, decimals);
      out.append(static_cast<std::size_t>(zeroes), '0');
      decimals -= zeroes;
    }
    for (; decimals > 0 && *dig != '\0'; --decimals) out += *dig++;
    out.append(static_cast<std::size_t>(decimals), '0');
  }
}

// `digits` counts the leading digit too, so "E2" arrives as 3 and prints 1250 as 1.25E+003.
void AppendScientific(std::string& out, const Number& n, int digits, char expChar) {
  const char* dig = n.digits;
  out += *dig != '\0' ? *dig++ : '0';
  if (digits != 1) out += '.';
  while (--digits > 0) out += *dig != '\0' ? *dig++ : '0';
  // The mantissa has one digit before the point, so the exponent is one below the scale. Zero has
  // no digits and gets exponent 0.
  AppendExponent(out, n.digits[0] == '\0' ? 0 : n.scale - 1, expChar, 3, true);
}

void AppendGeneral(std::string& out, const Number& n, int maxDigits, char expChar) {
  int digPos = n.scale;
  bool scientific = false;
  // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes 1E-05. At the upper end
  // plain notation holds while the integer digits fit in `maxDigits`.
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  const char* dig = n.digits;
  if (digPos > 0) {
    do {
      out += *dig != '\0' ? *dig++ : '0';
    } while (--digPos > 0);
  } else {
    out += '0';
  }
  if (*dig != '\0' || digPos < 0) {
    out += '.';
    if (digPos < 0) out.append(static_cast<std::size_t>(-digPos), '0');
    out += dig;
  }
  if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

// A standard format applied to digits. `maxDigits` is the precision (-1: the format's default).
void NumberToString(std::string& out, Number& n, char format, int maxDigits) {
  // Floating digits were already rounded by AppendFloating. Rounding them up again from a '5'
  // would round twice; integers get their rounding here.
  const bool correct = n.floating;
  switch (format) {
    case 'C': case 'c': {
      if (maxDigits < 0) maxDigits = 2;
      // Digits before the point plus the decimals to keep.
      RoundNumber(n, n.scale + maxDigits, correct);
      if (n.negative) out += '(';
      out += kCurrencySymbol;
      AppendFixed(out, n, maxDigits, true);
      if (n.negative) out += ')';
      return;
    }
    case 'F': case 'f':
    case 'N': case 'n': {
      if (maxDigits < 0) maxDigits = 2;
      RoundNumber(n, n.scale + maxDigits, correct);
      if (n.negative) out += '-';
      AppendFixed(out, n, maxDigits, format == 'N' || format == 'n');
      return;
    }
    case 'E': case 'e': {
      if (maxDigits < 0) maxDigits = 6;
      ++maxDigits;
      RoundNumber(n, maxDigits, correct);
      if (n.negative) out += '-';
      AppendScientific(out, n, maxDigits, format);
      return;
    }
    case 'R': case 'r':  // integers only: floating values take "R" as shortest "G" before
      // The subtraction keeps the letter's case, which in turn decides the case of the exponent
      // letter.
      format = static_cast<char>(format - ('R' - 'G'));
      [[fallthrough]];
    case 'G': case 'g': {
      // Without a precision, or with 0, all digits are kept.
      if (maxDigits < 1) maxDigits = n.count;
      RoundNumber(n, maxDigits, correct);
      if (n.negative) out += '-';
      AppendGeneral(out, n, maxDigits, static_cast<char>(format - ('G' - 'E')));
      return;
    }
    case 'P': case 'p': {
      if (maxDigits < 0) maxDigits = 2;
      // Moving the scale by two multiplies by 100 without touching the digits: 0.256 under "P1"
      // prints as 25.6 %.
      n.scale += 2;
      RoundNumber(n, n.scale + maxDigits, correct);
      if (n.negative) out += '-';
      AppendFixed(out, n, maxDigits, true);
      out += " %";
      return;
    }
    default:
      ThrowFormat(kBadSpecifier);
  }
}

// ---------------------------------------------------------------------------------------------
// Custom formats

bool IsPerMille(std::string_view f, int at) {
  // The sign takes three bytes in UTF-8. Callers have consumed the first and skip two more after a
  // match.
  return static_cast<std::size_t>(at) + kPerMille.size() <= f.size() && f.compare(static_cast<std::size_t>(at), kPerMille.size(), kPerMille) == 0;
}

// Start of section `section` (0 positive, 1 negative, 2 zero); 0 when it is absent or empty.
int FindSection(std::string_view f, int section) {
  // Quoted and escaped characters are stepped over, so a ';' inside them does not end a section.
  // For "0.0;(0.0)" section 1 starts at index 4. A result of 0 makes the caller fall back to the
  // first section.
  if (section == 0) return 0;
  const int len = static_cast<int>(f.size());
  int src = 0;
  while (true) {
    if (src >= len) return 0;
    const char ch = f[static_cast<std::size_t>(src++)];
    switch (ch) {
      case '\'': case '"':
        while (src < len && f[static_cast<std::size_t>(src)] != '\0' && f[static_cast<std::size_t>(src++)] != ch) {
        }
        break;
      case '\\':
        if (src < len && f[static_cast<std::size_t>(src)] != '\0') ++src;
        break;
      case ';':
        if (--section != 0) break;
        if (src < len && f[static_cast<std::size_t>(src)] != '\0' && f[static_cast<std::size_t>(src)] != ';') return src;
        return 0;
      case '\0':
        return 0;
      default:
        break;
    }
  }
}

// Works in two passes over one section. The first counts digit places, commas, percent signs and
// an exponent; the number is then scaled and rounded to fit; the second writes digits and
// literals. Both passes must step over quotes, escapes and exponent groups alike, or the counted
// places would not match the written ones.
void NumberToStringFormat(std::string& out, Number& n, std::string_view f) {
  const std::size_t start = out.size();
  const int len = static_cast<int>(f.size());
  auto at = [&](int i) { return f[static_cast<std::size_t>(i)]; };

  int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0;
  int thousandPos = -1, thousandCount = 0, scaleAdjust = 0, src = 0;
  bool scientific = false, thousandSeps = false;
  char ch = '\0';

  // Zero takes the third section, a negative value the second. Either falls back to 0 when its
  // section is absent or empty.
  int section = FindSection(f, n.digits[0] == '\0' ? 2 : n.negative ? 1 : 0);
  while (true) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = 0x7FFFFFFF;
    lastDigit = 0;
    scientific = false;
    thousandPos = -1;
    thousandSeps = false;
    scaleAdjust = 0;
    src = section;
    while (src < len && (ch = at(src++)) != '\0' && ch != ';') {
      switch (ch) {
        case '#':
          ++digitCount;
          break;
        case '0':
          // While scanning, these hold place counts from the left: the places before the first '0'
          // and those up to the last '0'.
          if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              // Adjacent commas add up, while a comma at a later place shows that the earlier one
              // stood between digits and asks for grouping. "0,," therefore scales by a million,
              // and "#,##0" groups.
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\xE2':
          if (IsPerMille(f, src - 1)) {
            scaleAdjust += 3;
            src += 2;
          }
          break;
        case '\'': case '"':
          while (src < len && at(src) != '\0' && at(src++) != ch) {
          }
          break;
        case '\\':
          if (src < len && at(src) != '\0') ++src;
          break;
        case 'E': case 'e':
          // An 'E' starts an exponent when zeros follow it, with or without a sign; otherwise it
          // is literal text. The zeros are skipped here so that they do not count as digit places.
          if ((src < len && at(src) == '0') ||
              (src + 1 < len && (at(src) == '+' || at(src) == '-') && at(src + 1) == '0')) {
            while (++src < len && at(src) == '0') {
            }
            scientific = true;
          }
          break;
        default:
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;  // "0," divides by a thousand per trailing comma
      } else {
        thousandSeps = true;
      }
    }
    if (n.digits[0] != '\0') {
      n.scale += scaleAdjust;
      // Scientific output fills every digit place. Otherwise the kept digits are the integer
      // digits plus the places after the point.
      const int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
      RoundNumber(n, pos, false);
      if (n.digits[0] == '\0') {
        const int zeroSection = FindSection(f, 2);
        // A value that rounds to zero moves to the zero section, which has its own places and must
        // be scanned afresh: 0.001 under "0.0;-0.0;nil" prints nil. The digits are empty by then,
        // so the loop ends on the next round.
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      if (!n.floating) n.negative = false;
      n.scale = 0;
    }
    break;
  }

  // From here on both are relative to the decimal point: integer places that must be filled, and
  // minus the number of fraction places that must be. "#,##0.00" has four integer places and gives
  // 1 and -2.
  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos, adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    // digPos is the integer place being written, 1 for the units and 0 or less after the point. A
    // positive `adjust` counts value digits that have no place in the format, a negative one
    // counts places ahead of the first digit. 5 under "000" gives -2, so two zeros are written
    // before it.
    digPos = std::max(n.scale, decimalPos);
    adjust = n.scale - decimalPos;
  }
  src = section;

  // Group separators go after the digit positions 3, 6, 9, ... counted from the decimal point;
  // `separators` is how many the integer part holds.
  int separators = 0;
  if (thousandSeps) {
    // Outside scientific form this equals the scale, the integer digits of the value. Zeros forced
    // by the format can raise the count, so they take part in the grouping.
    const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
    const int numDigits = std::max(firstDigit, totalDigits);
    separators = numDigits > 0 ? (numDigits - 1) / 3 : 0;
  }
  // Has to be called before digPos is lowered, while it still names the digit just written.
  // 1234567 gets its commas after places 7 and 4.
  auto emitSeparator = [&] {
    if (thousandSeps && digPos > 1 && separators > 0 && digPos == 3 * separators + 1) {
      out += ',';
      --separators;
    }
  };

  // A negative section of its own supplies its own sign, so the minus belongs to the first
  // section.
  if (n.negative && section == 0 && n.scale != 0) out += '-';

  bool decimalWritten = false;
  const char* cur = n.digits;
  while (src < len && (ch = at(src++)) != '\0' && ch != ';') {
    // The surplus goes out before the first place or point: 1234 under "0" writes 123 here, then 4
    // in its place.
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      while (adjust > 0) {  // integer digits beyond the format's digit places
        out += *cur != '\0' ? *cur++ : '0';
        emitSeparator();
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#': case '0': {
        char digit;
        if (adjust < 0) {
          ++adjust;
          // Places to the left of the first '0' stay blank, later ones are filled with zeros.
          digit = digPos <= firstDigit ? '0' : '\0';
        } else {
          // When the digits have run out, zeros continue up to the last '0' of the format: 1.5
          // under "0.00" prints 1.50, but 1.5 under "0.##".
          digit = *cur != '\0' ? *cur++ : digPos > lastDigit ? '0' : '\0';
        }
        if (digit != '\0') {
          out += digit;
          emitSeparator();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;  // repeated points print once
        // The point needs a forced fraction digit or a remaining digit behind it, so 5 under
        // "0.##" prints without one.
        if (lastDigit < 0 || (decimalPos < digitCount && *cur != '\0')) {
          out += '.';
          decimalWritten = true;
        }
        break;
      case '\xE2':
        if (IsPerMille(f, src - 1)) {
          out += kPerMille;
          src += 2;
        } else {
          out += ch;
        }
        break;
      case '%':
        out += '%';
        break;
      case ',':
        break;
      case '\'': case '"':
        while (src < len && at(src) != '\0' && at(src) != ch) out += at(src++);
        if (src < len && at(src) != '\0') ++src;
        break;
      case '\\':
        if (src < len && at(src) != '\0') out += at(src++);
        break;
      case 'E': case 'e': {
        bool positiveSign = false;
        int zeros = 0;
        if (scientific) {
          // The loop below begins by stepping one character on, so a '0' found here is counted
          // now, while a sign is simply passed over.
          if (src < len && at(src) == '0') {
            ++zeros;
          } else if (src + 1 < len && at(src) == '+' && at(src + 1) == '0') {
            positiveSign = true;
          } else if (src + 1 < len && at(src) == '-' && at(src + 1) == '0') {
            // "E-0": a sign only for negative exponents
          } else {
            out += ch;
            break;
          }
          while (++src < len && at(src) == '0') ++zeros;
          if (zeros > 10) zeros = 10;
          // decimalPos digits stand before the point, so the exponent is smaller by that many:
          // 1234 under "0.00E+00" has scale 4 and prints 1.23E+03.
          const int exponent = n.digits[0] == '\0' ? 0 : n.scale - decimalPos;
          AppendExponent(out, exponent, ch, zeros, positiveSign);
          // The exponent is written once; a later 'E' in the section comes out as text.
          scientific = false;
        } else {
          out += ch;
          // Copies the sign and zeros as text, because the first pass did not count these zeros as
          // digit places.
          if (src < len) {
            if (at(src) == '+' || at(src) == '-') out += at(src++);
            while (src < len && at(src) == '0') out += at(src++);
          }
        }
        break;
      }
      default:
        out += ch;
        break;
    }
  }
  // With scale 0, as for -0.5 or a negative floating zero, the section may write nothing, which
  // "#" does for zero. The minus is added afterwards, so it never stands alone.
  if (n.negative && section == 0 && n.scale == 0 && out.size() > start) out.insert(start, 1, '-');
}

// ---------------------------------------------------------------------------------------------
// Entry points

void AppendDecimal(std::string& out, bool negative, std::uint64_t magnitude, int minDigits) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
  const int len = static_cast<int>(res.ptr - buf);
  if (negative) out += '-';
  // The sign is not part of the width: -5 with three digits is "-005". A precision of -1 or 0 adds
  // no padding.
  if (minDigits > len) out.append(static_cast<std::size_t>(minDigits - len), '0');
  out.append(buf, res.ptr);
}

void AppendHex(std::string& out, std::uint64_t bits, int minDigits, bool upper) {
  const char* table = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char buf[16];
  int len = 0;
  // Fills the buffer from its end, lowest digit first, and runs at least once so that zero gives
  // "0". Sixteen places hold all 64 bits.
  do {
    buf[15 - len++] = table[bits & 0xF];
    bits >>= 4;
  } while (bits != 0);
  if (minDigits > len) out.append(static_cast<std::size_t>(minDigits - len), '0');
  out.append(buf + 16 - len, static_cast<std::size_t>(len));
}

void FormatInteger(std::string& out, bool negative, std::uint64_t magnitude, std::string_view format, unsigned bytes) {
  if (format.empty()) {
    AppendDecimal(out, negative, magnitude, 0);
    return;
  }
  int precision = -1;
  const char fmt = ParseFormatSpecifier(format, precision);
  // Clears the ASCII lower-case bit, so both cases compare equal; '\0' for a custom format stays
  // '\0'.
  const char upper = static_cast<char>(fmt & 0xDF);
  if (upper == 'G' ? precision < 1 : upper == 'D') {
    AppendDecimal(out, negative, magnitude, precision);
    return;
  }
  if (upper == 'X') {
    std::uint64_t bits = magnitude;
    if (negative) {
      // Rebuilds the two's complement pattern and cuts it to the value's width, so a 32-bit -1
      // prints as FFFFFFFF. Eight bytes need no mask, and a shift by 64 would be undefined.
      bits = 0 - magnitude;
      if (bytes < 8) bits &= (std::uint64_t{1} << (8 * bytes)) - 1;
    }
    AppendHex(out, bits, precision, fmt == 'X');
    return;
  }
  Number n;
  IntegerNumber(n, magnitude, negative);
  if (fmt != '\0') {
    NumberToString(out, n, fmt, precision);
  } else {
    NumberToStringFormat(out, n, format);
  }
}

}  // namespace

namespace Detail {

void AppendInteger(std::string& out, std::int64_t value, std::string_view format, unsigned bytes) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic covers the smallest int64, whose magnitude 2^63 does not fit
  // the signed type.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  FormatInteger(out, negative, magnitude, format, bytes == 0 ? 8 : bytes);
}

void AppendInteger(std::string& out, std::uint64_t value, std::string_view format) {
  FormatInteger(out, false, value, format, 8);
}

void AppendFloating(std::string& out, double value, bool single, std::string_view format) {
  // NaN and the infinities return before the format is parsed, so no specifier applies to them.
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  int precision = -1;
  const char fmt = ParseFormatSpecifier(format, precision);
  Number n;
  n.floating = true;
  n.negative = std::signbit(value);
  const double magnitude = std::fabs(value);

  // The digits each format needs; `maxDigits` keeps the precision as written.
  const int maxDigits = precision;
  bool significant = true;
  switch (fmt) {
    case '\0':
      precision = single ? kSingleCustomPrecision : kDoubleCustomPrecision;
      break;
    case 'C': case 'c': case 'F': case 'f': case 'N': case 'n':
      if (precision == -1) precision = 2;
      significant = false;
      break;
    case 'E': case 'e':
      if (precision == -1) precision = 6;
      // E counts digits after the point, and the leading digit comes on top.
      ++precision;
      break;
    case 'G': case 'g':
      if (precision == 0) precision = -1;
      break;
    case 'P': case 'p':
      if (precision == -1) precision = 2;
      // NumberToString moves the point two places for a percentage, so two more decimals must be
      // correct beforehand.
      precision += 2;
      significant = false;
      break;
    case 'R': case 'r':
      precision = -1;
      break;
    default:
      ThrowFormat(kBadSpecifier);
  }
  // Zero leaves the Number empty; -0.0 keeps the sign taken above.
  if (magnitude != 0) {
    if (precision == -1) {
      ShortestNumber(n, magnitude, single);
    } else if (significant) {
      SignificantNumber(n, magnitude, precision);
    } else {
      FixedNumber(n, magnitude, precision);
    }
  }
  if (fmt == '\0') {
    NumberToStringFormat(out, n, format);
    return;
  }
  if (precision == -1) {
    // Round-trip text: plain notation up to the type's precision or the digits it needs.
    const char general = (fmt == 'R' || fmt == 'r') ? static_cast<char>(fmt - ('R' - 'G')) : fmt;
    // The limit is never below the digit count, so it decides the notation and cuts no digits.
    NumberToString(out, n, general, std::max(n.count, single ? kSinglePrecision : kDoublePrecision));
    return;
  }
  NumberToString(out, n, fmt, maxDigits);
}

}  // namespace Detail

std::string ToString(bool value) { return value ? "True" : "False"; }

std::string ToString(double value) {
  std::string out;
  Detail::AppendFloating(out, value, false, {});
  return out;
}

std::string ToString(float value) {
  std::string out;
  // The float is widened for the call; the flag makes the shortest digits be those of the float.
  Detail::AppendFloating(out, value, true, {});
  return out;
}

std::string ToString(double value, std::string_view format) {
  std::string out;
  Detail::AppendFloating(out, value, false, format);
  return out;
}

std::string ToString(float value, std::string_view format) {
  std::string out;
  Detail::AppendFloating(out, value, true, format);
  return out;
}

std::string ToString(std::int32_t value, std::string_view format) {
  std::string out;
  // The width of 4 matters for negative values in hexadecimal.
  Detail::AppendInteger(out, value, format, 4);
  return out;
}

std::string ToString(std::uint32_t value, std::string_view format) {
  std::string out;
  // Widening to uint64_t selects the unsigned overload, which never writes a sign.
  Detail::AppendInteger(out, std::uint64_t{value}, format);
  return out;
}

std::string ToString(std::int64_t value, std::string_view format) {
  std::string out;
  Detail::AppendInteger(out, value, format, 8);
  return out;
}

std::string ToString(std::uint64_t value, std::string_view format) {
  std::string out;
  Detail::AppendInteger(out, value, format);
  return out;
}

// Alternates between copying literal text and parsing one item. A malformed string or an index
// without an argument throws FormatException, and what was appended up to then stays in `out`.
void AppendFormatArgs(std::string& out, std::string_view format, std::span<const Boxed> args) {
  const char* p = format.data();
  const std::size_t len = format.size();
  std::size_t pos = 0;
  while (true) {
    // Literal text up to the next item; "{{" and "}}" stand for braces.
    while (pos < len) {
      std::size_t next = pos;
      while (next < len && p[next] != '{' && p[next] != '}') ++next;
      out.append(p + pos, next - pos);
      pos = next;
      if (pos == len) break;
      const char brace = p[pos];
      // Doubled braces are consumed in pairs from the left: "{{{0}}}" with 5 gives "{5}".
      if (pos + 1 < len && p[pos + 1] == brace) {
        out += brace;
        pos += 2;
        continue;
      }
      if (brace == '}') ThrowFormat(kBadFormat);
      break;
    }
    if (pos == len) return;

    // Item: '{' index [' '*] [',' ' '* ['-'] digits ' '*] [':' format] '}'
    ++pos;
    char ch = '\0';
    if (pos == len || (ch = p[pos]) < '0' || ch > '9') ThrowFormat(kBadFormat);
    std::size_t index = 0;
    // Stops taking digits once the index reaches a million, which keeps it from overflowing.
    do {
      index = index * 10 + static_cast<std::size_t>(ch - '0');
      if (++pos == len) ThrowFormat(kBadFormat);
      ch = p[pos];
    } while (ch >= '0' && ch <= '9' && index < 1000000);
    if (index >= args.size()) ThrowFormat(kBadIndex);

    while (pos < len && (ch = p[pos]) == ' ') ++pos;
    bool leftAlign = false;
    std::size_t width = 0;
    if (ch == ',') {
      ++pos;
      while (pos < len && p[pos] == ' ') ++pos;
      if (pos == len) ThrowFormat(kBadFormat);
      ch = p[pos];
      if (ch == '-') {
        leftAlign = true;
        if (++pos == len) ThrowFormat(kBadFormat);
        ch = p[pos];
      }
      if (ch < '0' || ch > '9') ThrowFormat(kBadFormat);
      do {
        width = width * 10 + static_cast<std::size_t>(ch - '0');
        if (++pos == len) ThrowFormat(kBadFormat);
        ch = p[pos];
      } while (ch >= '0' && ch <= '9' && width < 1000000);
    }
    while (pos < len && (ch = p[pos]) == ' ') ++pos;

    std::string_view itemFormat;
    if (ch == ':') {
      // The item format runs to the first '}' and may not contain '{', so braces cannot be escaped
      // inside it.
      const std::size_t itemFormatStart = ++pos;
      while (true) {
        if (pos == len) ThrowFormat(kBadFormat);
        ch = p[pos];
        if (ch == '}') break;
        if (ch == '{') ThrowFormat(kBadFormat);
        ++pos;
      }
      itemFormat = format.substr(itemFormatStart, pos - itemFormatStart);
    } else if (ch != '}') {
      ThrowFormat(kBadFormat);
    }
    ++pos;  // past '}'

    // Marks where this item begins, so that padding measures and shifts its text alone.
    const std::size_t itemStart = out.size();
    args[index].AppendTo(out, itemFormat);
    if (width > 0) {
      // The text is UTF-8, so its byte count would be too large for characters such as the
      // two-byte currency sign. Text longer than the width is left whole.
      const std::size_t units = Utf::Utf16Length(std::string_view(out).substr(itemStart));
      if (units < width) {
        if (leftAlign) {
          out.append(width - units, ' ');
        } else {
          out.insert(itemStart, width - units, ' ');
        }
      }
    }
  }
}

std::string FormatArgs(std::string_view format, std::span<const Boxed> args) {
  std::string out;
  // A starting estimate to save reallocations; the string still grows when the arguments need
  // more.
  out.reserve(format.size() + 16 * args.size());
  AppendFormatArgs(out, format, args);
  return out;
}

}  // namespace System
