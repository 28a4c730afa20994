#pragma once
// The earlier installed-app filter, superseded by AdFilterAndroid. It does not implement
// IAdFilter, so the service never chooses it.

#include <optional>
#include <string>

#include "Core/Modules/CrossPromo/Filter/AdFilterArgs.h"

namespace Velmarin::CrossPromo {

class [[deprecated("Refactored to AdFilterAndroid and AdFilterApple classes.")]] LocalAdFilter
    : public virtual System::Object {
 public:
  static constexpr std::string_view ObsoleteMessage = "Refactored to AdFilterAndroid and AdFilterApple classes.";

  void Initialize() {}
  void Deinitialize() {}
  // "Brantholm" followed by the numeric id.
  std::optional<std::string> GetIosSchema(const AdFilterArgs& args) const;
  bool CanShowAd(const AdFilterArgs& args) const { return IsTargetAppNotInstalled(args); }
  // True when Android's package manager has no launch intent for the package, or when the
  // query fails.
  bool IsTargetAppNotInstalled(const AdFilterArgs& args) const;
  // Not implemented (System::NotImplementedException).
  [[noreturn]] void AddToFilter(const AdFilterArgs& args);
};

}  // namespace Velmarin::CrossPromo
