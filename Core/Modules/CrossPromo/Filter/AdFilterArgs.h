#pragma once
// The installed-app filter's argument record (a value). Two records are equal when their
// `bundleId` and `numericId` texts are (ordinal); the other fields do not count. The hash
// is hash(bundleId) * hash(numericId) * 19343 in wrapping 32-bit arithmetic.

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Modules/CrossPromo/Filter/IAdFilterArgs.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::CrossPromo {

class AdFilterArgs : public virtual IAdFilterArgs {
 public:
  AdFilterArgs() = default;
  AdFilterArgs(std::optional<std::string> bundle, std::optional<std::string> numeric,
               std::optional<std::string> advertising = {}, std::optional<std::string> vendorId = {},
               std::optional<std::string> productName = {})
      : bundleId(std::move(bundle)),
        numericId(std::move(numeric)),
        advertisingIdentifier(std::move(advertising)),
        idfv(std::move(vendorId)),
        name(std::move(productName)) {}

  std::optional<std::string> bundleId;
  std::optional<std::string> numericId;
  std::optional<std::string> advertisingIdentifier;
  std::optional<std::string> idfv;
  std::optional<std::string> name;

  std::optional<std::string> BundleId() const override { return bundleId; }
  std::optional<std::string> NumericId() const override { return numericId; }

  bool Equals(const System::Object& other) const;
  bool operator==(const AdFilterArgs& other) const { return bundleId == other.bundleId && numericId == other.numericId; }
  std::int32_t GetHashCode() const;

  static void VisitFields(System::FieldList<AdFilterArgs>& f) {
    f.Public("bundleId", &AdFilterArgs::bundleId);
    f.Public("numericId", &AdFilterArgs::numericId);
    f.Public("advertisingIdentifier", &AdFilterArgs::advertisingIdentifier);
    f.Public("idfv", &AdFilterArgs::idfv);
    f.Public("name", &AdFilterArgs::name);
  }
};

}  // namespace Velmarin::CrossPromo
