#pragma once
// The result of a show of the AppOpen format.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdResultBase.h"

namespace Velmarin::Advertisements {

class AppOpenAdResult : public AdResultBase, public virtual IAppOpenAdResult {
 public:
  explicit AppOpenAdResult(std::string placement) : AdResultBase(std::move(placement)) {}
  ~AppOpenAdResult() override = default;
};

}  // namespace Velmarin::Advertisements
