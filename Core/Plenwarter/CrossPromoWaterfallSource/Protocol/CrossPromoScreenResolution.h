/*
 * A width and height pair, filled by DeviceFacts::Resolution from the engine's screen and nested
 * as an object in the query.
 */
#pragma once
// The screen size sent with a query, in pixels.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoScreenResolution : public System::Object {
 public:
  // Both stay 0 until filled, so a default-constructed object describes no real screen.
  std::int32_t width = 0;
  std::int32_t height = 0;

  static void VisitFields(System::FieldList<CrossPromoScreenResolution>& f) {
    f.Public("width", &CrossPromoScreenResolution::width);
    f.Public("height", &CrossPromoScreenResolution::height);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
