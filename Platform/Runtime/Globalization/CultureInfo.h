#pragma once
// The runtime's culture, as far as text operations need it: a culture name ("" for the
// invariant culture, "en-US", "tr-TR", ...) whose language decides culture-specific case
// rules. `CurrentCulture()` is process-wide here (the runtime keeps one per thread); it is
// the invariant culture until set, as on a device whose culture the game never reads.

#include <string>
#include <string_view>
#include <utility>

namespace System::Globalization {

class CultureInfo {
 public:
  CultureInfo() = default;
  explicit CultureInfo(std::string name) : name_(std::move(name)) {}

  static const CultureInfo& InvariantCulture() {
    static const CultureInfo invariant;
    return invariant;
  }
  static const CultureInfo& CurrentCulture() { return Current(); }
  static void SetCurrentCulture(CultureInfo culture) { Current() = std::move(culture); }

  const std::string& Name() const { return name_; }
  // The language part of the name ("tr" of "tr-TR"); empty for the invariant culture.
  std::string_view TwoLetterLanguageName() const {
    const std::string_view name = name_;
    return name.substr(0, name.find_first_of("-_"));
  }

  bool operator==(const CultureInfo&) const = default;

 private:
  static CultureInfo& Current() {
    static CultureInfo current;
    return current;
  }
  std::string name_;
};

}  // namespace System::Globalization
