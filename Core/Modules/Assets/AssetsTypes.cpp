/*
 * Registers the module's types under their runtime names, with the base, interface and attribute
 * links between them. It runs as one pass: the cache record and the configuration first, then the
 * requests, then the service and its slot, and a base from this module comes before the types that
 * name it. The slot's default implementation and the service's dependency are given as strings,
 * which the compiler does not check against the registered names.
 */
#include "Core/Modules/Assets/AssetsTypes.h"

#include <string>

#include "Core/Modules/Assets/AssetBundleManagement/AssetMetadata.h"
#include "Core/Modules/Assets/AssetsService.h"
#include "Core/Modules/Assets/Config/AssetsConfigNode.h"
#include "Core/Modules/Assets/Config/AssetsResourceSelectorAttribute.h"
#include "Core/Modules/Assets/IAssetsService.h"
#include "Core/Modules/Assets/Requests/AssetRequest.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"

namespace Velmarin::Assets {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<AssetBundleManagement::AssetMetadata>("Velmarin.AssetBundleManagement.AssetMetadata");

  // Configuration.
  r.Class<AssetsServerConfig>("Velmarin.Assets.AssetsServerConfig");
  // The type's VisitFields lists its configuration fields; DownloadRequest is not among them, so a
  // running download stays out of the configuration data.
  r.Class<AssetsResourceVariant>("Velmarin.Assets.AssetsResourceVariant");
  r.Class<AssetsResource>("Velmarin.Assets.AssetsResource");
  r.Class<AssetsConfigNode>("Velmarin.Assets.AssetsConfigNode").Base<Config::ConfigNode>();
  r.Class<AssetsConfig>("Velmarin.Assets.AssetsConfig").Base<AssetsConfigNode>();
  r.Class<AssetsResourceSelectorAttribute>("Velmarin.Assets.AssetsResourceSelectorAttribute")
      .Base<Config::ConfigValueSelectorAttribute>();
  // No Base call here, unlike the resource selector above: this class derives straight from
  // System::Attribute.
  r.Class<AssetsResourceVariantSelectorAttribute>("Velmarin.Assets.AssetsResourceVariantSelectorAttribute");

  // Requests.
  r.Interface<IAssetRequest>("Velmarin.Assets.IAssetRequest");
  r.Interface<ITextureLoadArgs>("Velmarin.Assets.ITextureLoadArgs");
  r.Interface<ITextureRequest>("Velmarin.Assets.ITextureRequest").Extends<IAssetRequest>();
  r.Interface<IBundleRequest>("Velmarin.Assets.IBundleRequest").Extends<IAssetRequest>();
  r.Interface<IAssetFileDownloadRequest>("Velmarin.Assets.IAssetFileDownloadRequest");
  r.Class<AssetRequest>("Velmarin.Assets.AssetRequest").Implements<IAssetRequest>();
  r.Class<TextureLoadArgs>("Velmarin.Assets.TextureLoadArgs").Implements<ITextureLoadArgs>();
  r.Class<TextureRequest>("Velmarin.Assets.TextureRequest").Base<AssetRequest>().Implements<ITextureRequest>();
  r.Class<BundleRequest>("Velmarin.Assets.BundleRequest").Base<AssetRequest>().Implements<IBundleRequest>();

  // The service and its slot.
  r.Interface<AssetsModule>("Velmarin.Assets.AssetsModule").Obsolete();
  // The second string has to equal the name AssetsService is registered under below; renaming one
  // means changing the other.
  r.Interface<IAssetsService>("Velmarin.Assets.IAssetsService")
      .Extends<ICoreService>()
      .With<ServiceTypeKeyAttribute>(std::string("servicesFacade/servicesConfig/assetsServiceType"),
                                     std::string("Velmarin.Assets.AssetsService"))
      .With<Initialization::ServiceInitializationConfigurationAttribute>(true);
  // The dependency must name the host interface exactly, because the service keeps a pointer to it
  // in host_.
  r.Class<AssetsService>("Velmarin.Assets.AssetsService")
      .Base<CoreService>()
      .Implements<IAssetsService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{"Velmarin.Engine.IBehaviourHostService"});
}

}  // namespace Velmarin::Assets
