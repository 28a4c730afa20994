#pragma once
// Short identifiers over a 62-character alphabet: random ones (not for security) and
// counters in base 62 with `Chars` as the digits ("0", "1", ..., "z", "00", "01", ...).
// Process-wide state without locks: for the main thread.

#include <string>
#include <string_view>

namespace Velmarin::Utility {

class SimpleGuid {
 public:
  SimpleGuid() = delete;

  // The digits, in digit order.
  static constexpr std::string_view Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

  // `length` characters picked at random from Chars. A negative length is a
  // System::ArgumentOutOfRangeException.
  static std::string NewGuid(int length);
  // `length` times the first digit, '0'.
  static std::string FirstGuid(int length);
  // The successor of `previousGuid` in base 62: "0" after an empty value; after all 'z'
  // the first value one character longer. With `maxLength` of at least 1, a previous value
  // of all 'z' that already has that length is a System::InvalidOperationException
  // "Unable to create next guid within provided length."; 0 means no limit.
  static std::string NextGuid(std::string_view previousGuid, int maxLength = 0);
  // FirstGuid(length) when the previous value is empty or shorter than `length`, else
  // NextGuid(previousGuid, length).
  static std::string NextGuidOfLength(std::string_view previousGuid, int length);
};

}  // namespace Velmarin::Utility
