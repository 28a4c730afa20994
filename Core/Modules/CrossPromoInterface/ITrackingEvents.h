#pragma once
// The tracking addresses of one shown ad: turns raw address templates into the addresses
// that the click and impression chains request, with the ad's extra parameters.

#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo {

class ITrackingEvents : public virtual System::Object {
 public:
  ~ITrackingEvents() override = default;
  virtual std::vector<std::string> ProcessUrls(const std::vector<std::string>& urls) = 0;
  virtual void AddParameter(const std::string& key, const std::optional<std::string>& value) = 0;
  virtual std::vector<std::string> Clicks() = 0;
  virtual std::vector<std::string> Impressions() = 0;
};

}  // namespace Velmarin::CrossPromo
