#include "Core/Modules/Assets/AssetsTypes.h"

#include "Core/Modules/Assets/AssetBundleManagement/AssetMetadata.h"

namespace Velmarin::Assets {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<AssetBundleManagement::AssetMetadata>("Velmarin.AssetBundleManagement.AssetMetadata");
}

}  // namespace Velmarin::Assets
