#pragma once
// Number texts read with the invariant culture, whatever the device's culture is: the
// decimal point is '.', the group separator ',' (so "0.5" is one half on every device).
//
//   int interval = 0;
//   if (InvariantNumber::TryParseInt32(" -1 ", interval)) ...      // -1
//   double floor = 0;
//   if (InvariantNumber::TryParseDouble("1,000.5", floor)) ...      // 1000.5
//
// - Integers: optional white space, an optional sign ('+' or '-'), decimal digits, optional
//   white space; a value outside the 32-bit range does not parse.
// - Floating-point numbers: optional white space and sign, digits with ',' group separators
//   before the decimal point, an optional '.' with fraction digits, an optional exponent
//   ("e" or "E", optional sign, digits), optional white space; at least one digit before or
//   after the point. "NaN", "Infinity" and "-Infinity" parse to those values (callers that
//   need a finite number check for it).
// - Anything else (empty text, letters, a second point, a ',' after the point) does not
//   parse, and the value is left as it was.

#include <string_view>

namespace Velmarin::Advertisements::Selectors {

class InvariantNumber {
 public:
  InvariantNumber() = delete;

  static bool TryParseInt32(std::string_view text, int& value);
  static bool TryParseDouble(std::string_view text, double& value);
};

}  // namespace Velmarin::Advertisements::Selectors
