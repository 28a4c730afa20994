/*
 * Finds the cross-promotion service through a process-wide override, falling back to the core when
 * none is set.
 */
#include "Core/Modules/CrossPromo/Utility/ServiceLookup.h"

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::CrossPromo {

namespace {
std::function<std::shared_ptr<CrossPromoService>()>& Lookup() {
  static std::function<std::shared_ptr<CrossPromoService>()> lookup;
  return lookup;
}
}  // namespace

std::shared_ptr<CrossPromoService> ServiceLookup::Get() {
  // A set override decides alone: if it answers null, that is returned and the core is not tried.
  if (const auto& lookup = Lookup()) return lookup();
  return Core::GetService<CrossPromoService>();
}

void ServiceLookup::Override(std::function<std::shared_ptr<CrossPromoService>()> lookup) { Lookup() = std::move(lookup); }

void ServiceLookup::Reset() { Lookup() = nullptr; }

}  // namespace Velmarin::CrossPromo
