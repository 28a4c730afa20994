/*
 * Registers the store and store-platform enumerations and the two marker attributes under their
 * dotted names; the attributes are entered without a base.
 */
#include "Core/Extras/StoreVariants/StoreVariantsTypes.h"

#include "Core/Extras/StoreVariants/StoreVariants.h"

namespace Velmarin::StoreVariants {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Enum<Store>("Velmarin.StoreVariants.Store");
  r.Enum<StorePlatform>("Velmarin.StoreVariants.StorePlatform");
  r.Class<ImportedId>("Velmarin.StoreVariants.ImportedId");
  r.Class<ImportedIdPlatformConstraintAttribute>("Velmarin.StoreVariants.ImportedIdPlatformConstraintAttribute");
}

}  // namespace Velmarin::StoreVariants
