#pragma once
// A URL path template: placeholders "{word}" in `Pattern` are replaced by `Parameters`, whose
// keys are the placeholders with their braces ("{id}" -> "7" makes "games/{id}/ads" into
// "games/7/ads").

#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class Route : public System::Object {
 public:
  explicit Route(std::string pattern);
  Route(std::string pattern, OrderedMap<std::string> parameters);

  const std::string& Pattern() const { return pattern_; }
  void SetPattern(std::string pattern) { pattern_ = std::move(pattern); }
  OrderedMap<std::string>& Parameters() { return parameters_; }
  const OrderedMap<std::string>& Parameters() const { return parameters_; }
  void SetParameters(OrderedMap<std::string> parameters) { parameters_ = std::move(parameters); }

  // The pattern with every placeholder replaced; a placeholder without a parameter is a
  // System::KeyNotFoundException.
  std::string Build() const;
  std::string ToString() const override { return Build(); }

 private:
  std::string pattern_;
  OrderedMap<std::string> parameters_;
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
