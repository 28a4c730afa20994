/*
 * Plain data for a web destination, held by CrossPromoClickTarget beside the store targets. It has
 * no app identifier or default-page flag, as those belong to the store targets.
 */
#pragma once
// The web page target of a promoted app.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoWebTarget : public System::Object {
 public:
  std::optional<std::string> url;
  bool ignoreWhitelist = false;

  static void VisitFields(System::FieldList<CrossPromoWebTarget>& f) {
    f.Public("url", &CrossPromoWebTarget::url);
    f.Public("ignoreWhitelist", &CrossPromoWebTarget::ignoreWhitelist);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
