#pragma once
// The runtime's region (country) and the names it knows, with the culture names it accepts.
//
//   RegionInfo region("BR");                                   // ArgumentException when unknown
//   CultureInfo culture = GetCultureInfo("pt-BR");             // CultureNotFoundException when unknown
//
// - A region is named by its two-letter ISO 3166 code, in any letter case ("br" is "BR").
// - A culture name is a two-letter ISO 639 language code, optionally followed by "-" (or "_")
//   and a region code: "pt", "pt-BR". Both parts must be known; the name is normalised to
//   "pt-BR". The empty name is the invariant culture.
// - `CurrentRegion()`: the region of the current culture, "US" when that has none.

#include <string>
#include <string_view>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Globalization/CultureInfo.h"

namespace System::Globalization {

class CultureNotFoundException : public ArgumentException {
  VELMARIN_EXCEPTION_BODY(CultureNotFoundException, ArgumentException, "System.Globalization.CultureNotFoundException")
};

bool IsKnownLanguage(std::string_view code);
bool IsKnownRegion(std::string_view code);

// The culture of that name, or a CultureNotFoundException
// ("Culture is not supported. (Parameter 'name')\n{name} is an invalid culture identifier.").
CultureInfo GetCultureInfo(std::string_view name);

class RegionInfo {
 public:
  // An ArgumentException ("The region name {name} should not correspond to neutral culture; a
  // specific culture name is required.") for an unknown or empty name.
  explicit RegionInfo(std::string_view name);

  static RegionInfo CurrentRegion();

  // "BR".
  const std::string& Name() const { return name_; }
  const std::string& TwoLetterISORegionName() const { return name_; }

  bool operator==(const RegionInfo&) const = default;

 private:
  std::string name_;
};

}  // namespace System::Globalization
