#pragma once
// The type registration of the module "Velmarin.CrossPromo.WaterfallSource": the server
// protocol's records, the node "CrossPromoWaterfallSourceConfigNode" and (with the
// cross-promotion module) the waterfall source that the cross-promotion service creates by
// its full type name.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::CrossPromo::WaterfallSource {

inline constexpr std::string_view ModuleName = "Velmarin.CrossPromo.WaterfallSource";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::CrossPromo::WaterfallSource
