/*
 * Parses integers and doubles from text without consulting the locale. Both parsers trim white
 * space, take at most one sign and then require the whole rest to match. Doubles are first
 * rewritten into a clean copy without group separators, which std::from_chars converts;
 * OrderOfMagnitude then settles the values it reports as out of range.
 */
#include "Core/Plenwarter/QvsdkSelector/InvariantNumber.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace Velmarin::Advertisements::Selectors {

namespace {

// The second range runs from tab to carriage return, codes 9 to 13.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

// Takes a leading sign off `text`; true when it was '-'.
bool TakeSign(std::string_view& text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
  }
  return false;
}

// The decimal order of magnitude of a clean number text ("-123.4e5" gives 8): where its
// first significant digit stands, plus its exponent.
long long OrderOfMagnitude(const std::string& clean) {
  const std::size_t exponentAt = clean.find('e');
  // Without an 'e' the length is npos, which makes substr take the whole text.
  const std::string mantissa = clean.substr(0, exponentAt);
  long long exponent = 0;
  if (exponentAt != std::string::npos) {
    std::string_view digits(clean);
    digits.remove_prefix(exponentAt + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (const char c : digits) {
      exponent = exponent * 10 + (c - '0');
      // Ends the sum early, so that an exponent of many digits cannot overflow it: "1e9999999999"
      // leaves the loop with 9999999.
      if (exponent > 1000000) break;
    }
    if (negative) exponent = -exponent;
  }
  const std::size_t point = mantissa.find('.');
  const std::size_t integralEnd = point == std::string::npos ? mantissa.size() : point;
  const std::size_t firstSignificant = mantissa.find_first_of("123456789");
  // A mantissa of zeros has no significant digit; 0 leads the caller to zero, not infinity.
  if (firstSignificant == std::string::npos) return 0;
  if (firstSignificant < integralEnd) return static_cast<long long>(integralEnd - firstSignificant) + exponent;
  // Counts the zeros after the point: "0.05" has its point at 1 and the 5 at 3, which gives -1.
  return -static_cast<long long>(firstSignificant - integralEnd - 1) + exponent;
}

}  // namespace

bool InvariantNumber::TryParseInt32(std::string_view text, int& value) {
  text = Trim(text);
  const bool negative = TakeSign(text);
  if (text.empty()) return false;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
    // Lets 2147483648 through, one above the maximum, because a minus sign can still make it the
    // minimum. Stopping at anything larger also keeps the 64-bit sum from overflowing.
    if (magnitude > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) return false;
  }
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  // 2147483648 fails here without a minus sign and passes with one.
  if (signedValue > std::numeric_limits<int>::max() || signedValue < std::numeric_limits<int>::min()) return false;
  value = static_cast<int>(signedValue);
  return true;
}

bool InvariantNumber::TryParseDouble(std::string_view text, double& value) {
  text = Trim(text);
  const bool negative = TakeSign(text);
  // The sign is already off, so "+Infinity" matches below as well. Both names are case-sensitive.
  if (text == "NaN") {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (text == "Infinity") {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  // The digits without group separators, checked against the grammar above.
  std::string clean;
  clean.reserve(text.size() + 1);
  // std::from_chars takes a leading minus but no leading plus, so a plus is dropped.
  if (negative) clean += '-';
  std::size_t i = 0;
  int digits = 0;
  // Becomes true after the first digit, so ",5" fails. Group sizes are not checked: "1,0,00" reads
  // as 1000.
  bool groupAllowed = false;
  while (i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && groupAllowed))) {
    if (text[i] != ',') {
      clean += text[i];
      ++digits;
    }
    groupAllowed = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    clean += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      clean += text[i];
      ++digits;
      ++i;
    }
  }
  // Digits on both sides of the point count, so "5." and ".5" pass and "." does not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    clean += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
    int exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      clean += text[i];
      ++exponentDigits;
      ++i;
    }
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  double parsed = 0;
  const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), parsed);
  // One error code covers both overflow and underflow, and `parsed` is left unset by it. The order
  // of the text decides: "1e999" has 1000 and gives infinity, "1e-999" has -998 and gives zero.
  if (error == std::errc::result_out_of_range) {
    // Too large: the runtime answers infinity; too small: zero.
    parsed = OrderOfMagnitude(clean) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    // The replacement value has no sign yet, unlike a value converted from `clean`.
    if (negative) parsed = -parsed;
  } else if (error != std::errc() || end != clean.data() + clean.size()) {
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace Velmarin::Advertisements::Selectors
