#include "Platform/Runtime/Format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Utf.h"

namespace System {

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";

// The exact decimal expansion of |v|: integer digits and fraction digits (no sign).
struct Decimal {
  std::string integer;   // at least "0"
  std::string fraction;  // exact, may be long
};

Decimal Exact(double v) {
  std::array<char, 1600> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed, 1074);
  std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  Decimal d;
  const auto dot = s.find('.');
  d.integer = std::string(s.substr(0, dot));
  if (dot != std::string_view::npos) {
    auto frac = s.substr(dot + 1);
    while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
    d.fraction = std::string(frac);
  }
  return d;
}

// Rounds to `digits` fraction digits, half away from zero; returns integer and fraction parts.
Decimal RoundFixed(double v, int digits) {
  Decimal d = Exact(v);
  const auto n = static_cast<std::size_t>(digits);
  bool up = d.fraction.size() > n && d.fraction[n] >= '5';
  d.fraction.resize(n, '0');
  if (up) {
    // propagate the carry through fraction then integer
    int i = static_cast<int>(n) - 1;
    for (; i >= 0; --i) {
      if (d.fraction[static_cast<std::size_t>(i)] == '9') {
        d.fraction[static_cast<std::size_t>(i)] = '0';
      } else {
        ++d.fraction[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      int j = static_cast<int>(d.integer.size()) - 1;
      for (; j >= 0; --j) {
        if (d.integer[static_cast<std::size_t>(j)] == '9') {
          d.integer[static_cast<std::size_t>(j)] = '0';
        } else {
          ++d.integer[static_cast<std::size_t>(j)];
          break;
        }
      }
      if (j < 0) d.integer.insert(d.integer.begin(), '1');
    }
  }
  return d;
}

bool IsZeroDigits(const Decimal& d) {
  for (char c : d.integer) if (c != '0') return false;
  for (char c : d.fraction) if (c != '0') return false;
  return true;
}

std::string Group(const std::string& integer) {
  std::string out;
  const std::size_t n = integer.size();
  for (std::size_t i = 0; i < n; ++i) {
    out += integer[i];
    const std::size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

int ParsePrecision(std::string_view spec, int fallback) {
  if (spec.size() <= 1) return fallback;
  int p = 0;
  for (std::size_t i = 1; i < spec.size(); ++i) {
    if (spec[i] < '0' || spec[i] > '9') return -1;
    p = p * 10 + (spec[i] - '0');
    if (p > 999999999) return -1;
  }
  return p;
}

// Shortest round-trip digits and decimal exponent of a finite, non-zero value:
// value = 0.d1d2d3... * 10^(exp) is avoided; we use d1.d2d3 * 10^exp.
struct Shortest {
  std::string digits;
  int exponent = 0;
};

template <class F>
Shortest ShortestOf(F v) {
  std::array<char, 64> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::scientific);
  std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  Shortest out;
  const auto e = s.find('e');
  for (char c : s.substr(0, e))
    if (c != '.') out.digits += c;
  int exp = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
  out.exponent = exp;
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

std::string ExponentText(int exp, int minDigits, bool plusSign, char e) {
  std::string out(1, e);
  if (exp < 0) out += '-';
  else if (plusSign) out += '+';
  std::string digits = std::to_string(std::abs(exp));
  while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
  return out + digits;
}

// Digits d1d2... with decimal exponent placed as plain or scientific text, as "G" does.
std::string GeneralText(bool negative, const std::string& digits, int exponent, int sciThreshold, char e) {
  std::string out = negative ? "-" : "";
  if (exponent >= sciThreshold || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += ExponentText(exponent, 2, true, e);
    return out;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const auto intCount = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= intCount) {
    out += digits;
    out.append(intCount - digits.size(), '0');
  } else {
    out += digits.substr(0, intCount);
    out += '.';
    out += digits.substr(intCount);
  }
  return out;
}

template <class F>
std::string RoundTrip(F v, int sciThreshold) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  const Shortest s = ShortestOf(v);
  return GeneralText(std::signbit(v), s.digits, s.exponent, sciThreshold, 'E');
}

// Digits rounded to `precision` significant digits (half away from zero).
Shortest Significant(double v, int precision) {
  std::array<char, 64> buf{};
  // Enough digits to decide the rounding exactly for precision <= 17; beyond, exact digits.
  const int extra = precision + 25;
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::scientific,
                           std::min(extra, 40));
  std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  const auto e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  int exp = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
  const auto p = static_cast<std::size_t>(precision);
  if (digits.size() > p) {
    const bool up = digits[p] >= '5';
    digits.resize(p);
    if (up) {
      int i = static_cast<int>(p) - 1;
      for (; i >= 0; --i) {
        auto& c = digits[static_cast<std::size_t>(i)];
        if (c == '9') {
          c = '0';
        } else {
          ++c;
          break;
        }
      }
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exp;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exp};
}

std::string FixedText(double v, int digits, bool grouping) {
  const Decimal d = RoundFixed(v, digits);
  std::string out = (std::signbit(v) && !IsZeroDigits(d)) ? "-" : "";
  out += grouping ? Group(d.integer) : d.integer;
  if (digits > 0) {
    out += '.';
    out += d.fraction;
  }
  return out;
}

std::string ScientificText(double v, int precision, char e) {
  if (v == 0) {
    std::string out = "0";
    if (precision > 0) out += "." + std::string(static_cast<std::size_t>(precision), '0');
    return out + ExponentText(0, 3, true, e);
  }
  Shortest s = Significant(v, precision + 1);
  s.digits.resize(static_cast<std::size_t>(precision) + 1, '0');
  std::string out = std::signbit(v) ? "-" : "";
  out += s.digits[0];
  if (precision > 0) {
    out += '.';
    out += s.digits.substr(1);
  }
  return out + ExponentText(s.exponent, 3, true, e);
}

// Custom numeric format such as "0.00", "#,##0.#", "000".
std::string CustomText(double v, std::string_view spec) {
  // Only one section is supported (no ';' sections); literals are copied.
  const auto dot = spec.find('.');
  std::string_view intPart = spec.substr(0, dot);
  std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : spec.substr(dot + 1);
  int minInt = 0;
  bool grouping = false;
  std::string prefix, suffix;
  bool seenDigit = false;
  for (char c : intPart) {
    if (c == '0') {
      ++minInt;
      seenDigit = true;
    } else if (c == '#') {
      seenDigit = true;
    } else if (c == ',') {
      grouping = true;
    } else if (!seenDigit) {
      prefix += c;
    } else {
      suffix += c;
    }
  }
  int minFrac = 0, maxFrac = 0;
  std::string fracSuffix;
  for (char c : fracPart) {
    if (c == '0') {
      ++minFrac;
      ++maxFrac;
    } else if (c == '#') {
      ++maxFrac;
    } else {
      fracSuffix += c;
    }
  }
  bool percent = spec.find('%') != std::string_view::npos;
  if (percent) v *= 100;
  Decimal d = RoundFixed(v, maxFrac);
  while (static_cast<int>(d.fraction.size()) > minFrac && !d.fraction.empty() && d.fraction.back() == '0')
    d.fraction.pop_back();
  std::string integer = d.integer;
  while (integer.size() > 1 && integer[0] == '0') integer.erase(integer.begin());
  if (integer == "0" && minInt == 0) integer.clear();
  while (static_cast<int>(integer.size()) < minInt) integer.insert(integer.begin(), '0');
  std::string out = (std::signbit(v) && !IsZeroDigits(d)) ? "-" : "";
  out += prefix;
  out += grouping ? Group(integer) : integer;
  if (!d.fraction.empty()) out += "." + d.fraction;
  out += suffix + fracSuffix;
  return out;
}

bool IsStandardSpec(std::string_view spec) {
  if (spec.empty() || !((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z'))) return false;
  for (std::size_t i = 1; i < spec.size(); ++i)
    if (spec[i] < '0' || spec[i] > '9') return false;
  return true;
}

}  // namespace

std::string ToString(bool value) { return value ? "True" : "False"; }
std::string ToString(double value) { return RoundTrip(value, 15); }
std::string ToString(float value) { return RoundTrip(value, 7); }

std::string ToString(double value, std::string_view format) {
  if (format.empty()) return ToString(value);
  if (!IsStandardSpec(format)) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return CustomText(value, format);
  }
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const char kind = format[0];
  const int precision = ParsePrecision(format, -1);
  if (precision < -1) throw FormatException(kBadFormat);
  switch (kind) {
    case 'F': case 'f': return FixedText(value, precision < 0 ? 2 : precision, false);
    case 'N': case 'n': return FixedText(value, precision < 0 ? 2 : precision, true);
    case 'P': case 'p': return FixedText(value * 100.0, precision < 0 ? 2 : precision, true) + " %";
    case 'C': case 'c': return "\xC2\xA4" + FixedText(value, precision < 0 ? 2 : precision, true);
    case 'E': case 'e': return ScientificText(value, precision < 0 ? 6 : precision, kind);
    case 'R': case 'r': return ToString(value);
    case 'G': case 'g': {
      if (precision <= 0) return ToString(value);
      if (value == 0) return "0";
      const Shortest s = Significant(value, precision);
      return GeneralText(std::signbit(value), s.digits, s.exponent, precision, kind == 'g' ? 'e' : 'E');
    }
    default:
      throw FormatException(kBadFormat);
  }
}

namespace {
std::string IntegerText(bool negative, std::uint64_t magnitude, std::string_view format, bool isSigned) {
  const char kind = format.empty() ? 'G' : format[0];
  if (!IsStandardSpec(format) && !format.empty()) {
    const double v = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    return CustomText(v, format);
  }
  const int precision = ParsePrecision(format, -1);
  if (precision < -1) throw FormatException(kBadFormat);
  std::string digits = std::to_string(magnitude);
  switch (kind) {
    case 'G': case 'g': case 'D': case 'd': case 'R': case 'r': {
      if ((kind == 'D' || kind == 'd') && precision > 0)
        while (static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
      return (negative ? "-" : "") + digits;
    }
    case 'X': case 'x': {
      static const char* upper = "0123456789ABCDEF";
      static const char* lower = "0123456789abcdef";
      const char* table = kind == 'X' ? upper : lower;
      std::uint64_t bits = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(magnitude)) : magnitude;
      (void)isSigned;
      std::string hex;
      do {
        hex.insert(hex.begin(), table[bits & 0xF]);
        bits >>= 4;
      } while (bits != 0);
      while (static_cast<int>(hex.size()) < precision) hex.insert(hex.begin(), '0');
      return hex;
    }
    default: {
      const double v = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
      if (kind == 'N' || kind == 'n' || kind == 'F' || kind == 'f' || kind == 'P' || kind == 'p') {
        // Exact integer digits, then the decimals.
        const int decimals = precision < 0 ? 2 : precision;
        std::string integer = digits;
        std::string fraction(static_cast<std::size_t>(decimals), '0');
        if (kind == 'P' || kind == 'p') {
          if (magnitude != 0) integer += "00";
          std::string out = (negative ? "-" : "") + Group(integer);
          if (decimals > 0) out += "." + fraction;
          return out + " %";
        }
        std::string out = negative ? "-" : "";
        out += (kind == 'N' || kind == 'n') ? Group(integer) : integer;
        if (decimals > 0) out += "." + fraction;
        return out;
      }
      return ToString(v, format);
    }
  }
}
}  // namespace

std::string ToString(std::int64_t value, std::string_view format) {
  const bool negative = value < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return IntegerText(negative, magnitude, format, true);
}

std::string ToString(std::uint64_t value, std::string_view format) { return IntegerText(false, value, format, false); }

std::string FormatArgs(std::string_view format, std::span<const Boxed> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  const std::size_t n = format.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw FormatException(kBadFormat);
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;  // past '{'
    if (i >= n || format[i] < '0' || format[i] > '9') throw FormatException(kBadFormat);
    std::size_t index = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<std::size_t>(format[i] - '0');
      if (index >= 1000000) throw FormatException(kBadFormat);
      ++i;
    }
    while (i < n && format[i] == ' ') ++i;
    int width = 0;
    bool leftAlign = false;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      if (i < n && format[i] == '-') {
        leftAlign = true;
        ++i;
      }
      if (i >= n || format[i] < '0' || format[i] > '9') throw FormatException(kBadFormat);
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        width = width * 10 + (format[i] - '0');
        if (width >= 1000000) throw FormatException(kBadFormat);
        ++i;
      }
      while (i < n && format[i] == ' ') ++i;
    }
    std::string_view spec;
    if (i < n && format[i] == ':') {
      ++i;
      const std::size_t start = i;
      while (i < n && format[i] != '}') {
        if (format[i] == '{') throw FormatException(kBadFormat);
        ++i;
      }
      spec = format.substr(start, i - start);
    }
    if (i >= n || format[i] != '}') throw FormatException(kBadFormat);
    ++i;  // past '}'
    if (index >= args.size()) throw FormatException(kBadIndex);
    std::string text = args[index].ToString(spec);
    const auto pad = static_cast<std::size_t>(width) > Utf::Utf16Length(text)
                         ? static_cast<std::size_t>(width) - Utf::Utf16Length(text)
                         : 0;
    if (!leftAlign) out.append(pad, ' ');
    out += text;
    if (leftAlign) out.append(pad, ' ');
  }
  return out;
}

}  // namespace System
