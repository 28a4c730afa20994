/*
 * Makes short identifiers in two ways: random picks from Chars, and a counter whose whole state is
 * the text the caller passes back in. The random path draws from an engine kept per thread; the
 * counter path keeps nothing between calls and finds the next value by editing the digits from the
 * right.
 */
#include "Core/Modules/Foundation/Utility/SimpleGuid.h"

#include <chrono>
#include <cstdint>
#include <random>

#include "Platform/Runtime/Exception.h"

namespace Velmarin::Utility {

namespace {

std::size_t CheckedLength(int length) {
  // Tested before the cast, which would turn -1 into a huge size.
  if (length < 0) throw System::ArgumentOutOfRangeException("length");
  return static_cast<std::size_t>(length);
}

// One generator per thread, seeded once. A generator seeded from the clock at every call
// would repeat its identifiers for calls within one clock tick.
std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seed{static_cast<std::uint64_t>(device()), static_cast<std::uint64_t>(device()), now};
    return std::mt19937_64(seed);
  }();
  return generator;
}

}  // namespace

std::string SimpleGuid::NewGuid(int length) {
  const std::size_t size = CheckedLength(length);
  std::string guid(size, '0');
  std::uniform_int_distribution<std::size_t> digit(0, Chars.size() - 1);
  auto& generator = Generator();
  for (auto& c : guid) c = Chars[digit(generator)];
  return guid;
}

std::string SimpleGuid::FirstGuid(int length) { return std::string(CheckedLength(length), Chars.front()); }

// Skips the trailing 'z' digits, raises the digit before them and resets the tail: "Az" becomes
// "B0", and "zz" becomes "000".
std::string SimpleGuid::NextGuid(std::string_view previousGuid, int maxLength) {
  if (previousGuid.empty()) return std::string(1, Chars.front());
  const std::size_t last = previousGuid.find_last_not_of(Chars.back());
  if (last == std::string_view::npos) {
    // With a limit of 2, "z" still grows to "00", but "zz" throws.
    if (maxLength >= 1 && previousGuid.size() >= static_cast<std::size_t>(maxLength)) {
      throw System::InvalidOperationException("Unable to create next guid within provided length.");
    }
    return std::string(previousGuid.size() + 1, Chars.front());
  }
  std::string next(previousGuid);
  // A character outside the alphabet counts as below the first digit.
  const std::size_t digit = Chars.find(next[last]);
  // The index digit + 1 stays inside Chars because find_last_not_of has passed over the last
  // digit.
  next[last] = Chars[digit == std::string_view::npos ? 0 : digit + 1];
  for (std::size_t i = last + 1; i < next.size(); ++i) next[i] = Chars.front();
  return next;
}

std::string SimpleGuid::NextGuidOfLength(std::string_view previousGuid, int length) {
  // For length 3, "zz" restarts at "000" while "00z" goes on to "010".
  if (previousGuid.empty() || previousGuid.size() < CheckedLength(length)) return FirstGuid(length);
  return NextGuid(previousGuid, length);
}

}  // namespace Velmarin::Utility
