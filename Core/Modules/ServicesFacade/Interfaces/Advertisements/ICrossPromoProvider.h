#pragma once
// The mark of the cross-promotion providers: selectors treat a provider that implements it
// as the unit's cross-promotion provider and every other one as its mediation provider.

#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class ICrossPromoProvider : public virtual System::Object {
 public:
  ~ICrossPromoProvider() override = default;

  // Adds the parameter to the tracking requests of the ad the provider currently holds;
  // nothing when it holds none.
  virtual void AddTrackingParameter(const std::string& key, const std::string& value) = 0;
};

}  // namespace Velmarin::Advertisements
