/*
 * Describes the cross-promotion types to the runtime's type registrar: each call ties a C++ type
 * to a dotted name and, where needed, to its base, interfaces, constructor signature or
 * attributes. Contracts and base classes go in ahead of the types that name them, and the groups
 * run from contracts to the Android classes. The service entry also carries its start-up
 * conditions as attributes, with the assets service as required and the consent, advertising id
 * and metadata services as ones to start after. One entry bypasses the registrar: SafeArea goes to
 * UIDocument as an element name with a factory. The tester page has a function of its own.
 */
#include "Core/Modules/CrossPromo/CrossPromoTypes.h"
#include "Core/Modules/CrossPromoInterface/WaterfallEntry.h"

#include <string>
#include <vector>

#include "Core/Modules/Assets/IAssetsService.h"
#include "Core/Modules/CrossPromo/Android/AdFilterAndroid.h"
#include "Core/Modules/CrossPromo/Android/ClickTargetAndroid.h"
#include "Core/Modules/CrossPromo/Android/TrackingEventsAndroid.h"
#include "Core/Modules/CrossPromo/Configuration/CrossPromoConfigNode.h"
#include "Core/Modules/CrossPromo/Controllers/IFullscreenAdController.h"
#include "Core/Modules/CrossPromo/Controllers/IMoreGamesController.h"
#include "Core/Modules/CrossPromo/Controllers/MoreGamesController.h"
#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/EmbeddedSquare/EmbeddedSquare.h"
#include "Core/Modules/CrossPromo/Filter/AdFilterArgs.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/IconContainer.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIcon.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiOverlay.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiSingleDisplay.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/SafeArea.h"
#include "Core/Modules/CrossPromo/Samples/NativeAdVideoPlayer.h"
#include "Core/Modules/CrossPromo/Model/AdData.h"
#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromo/Targets/ClickTarget.h"
#include "Core/Modules/CrossPromo/Targets/DefaultImpressionTarget.h"
#include "Core/Modules/CrossPromo/TesterGUI/CrossPromoTesterGUIFoldout.h"
#include "Core/Modules/CrossPromo/Tracking/TrackingEvents.h"
#include "Core/Modules/CrossPromo/WebView/Banner.h"
#include "Core/Modules/CrossPromo/WebView/FullscreenAds.h"
#include "Core/Modules/CrossPromo/WebView/MoreGames.h"
#include "Core/Modules/CrossPromo/WebView/WebEventData.h"
#include "Core/Modules/CrossPromo/WaterfallSource/IMoreGamesWaterfallSource.h"
#include "Core/Modules/CrossPromoInterface/IAd.h"
#include "Core/Modules/CrossPromoInterface/ISplitAd.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Platform/Engine/UIElements/UIDocument.h"

namespace Velmarin::CrossPromo {

// The name string and the C++ type are separate inputs, and the compiler checks only the type.
// Renaming a class therefore leaves its registered name as it was, and a mistyped name still
// compiles, so both need a look when an entry changes.
void RegisterTypes(System::TypeRegistrar& r) {
  // ---- Contract types
  r.Enum<AdUnit>("Velmarin.CrossPromo.AdUnit");
  r.Class<AssetInfo>("Velmarin.CrossPromo.AssetInfo");
  r.Class<Asset>("Velmarin.CrossPromo.Asset");
  r.Class<Content>("Velmarin.CrossPromo.Content");
  // Registered through Struct, unlike the classes around it, which marks it as a value type.
  r.Struct<WaterfallEntry>("Velmarin.CrossPromo.WaterfallEntry");
  // The implementing classes, TrackingEvents and its Android subclass, follow further down, after
  // AdData, which their constructors take.
  r.Interface<ITrackingEvents>("Velmarin.CrossPromo.ITrackingEvents");
  r.Interface<IAdInfo>("Velmarin.CrossPromo.IAdInfo");
  r.Interface<IAd>("Velmarin.CrossPromo.IAd");
  r.Interface<ISplitAd>("Velmarin.CrossPromo.ISplitAd");
  // ---- Configuration
  r.Class<AdUnitConfiguration>("Velmarin.CrossPromo.AdUnitConfiguration");
  // The Base link has to be spelled out for each format's configuration; the registration takes it
  // from this call and not from the name.
  r.Class<BannerAdUnitConfiguration>("Velmarin.CrossPromo.BannerAdUnitConfiguration").Base<AdUnitConfiguration>();
  r.Class<InterstitialConfiguration>("Velmarin.CrossPromo.InterstitialConfiguration").Base<AdUnitConfiguration>();
  r.Class<RewardedConfiguration>("Velmarin.CrossPromo.RewardedConfiguration").Base<AdUnitConfiguration>();
  r.Class<MoreGamesConfiguration>("Velmarin.CrossPromo.MoreGamesConfiguration").Base<AdUnitConfiguration>();
  r.Class<InteractiveIconsConfiguration>("Velmarin.CrossPromo.InteractiveIconsConfiguration")
      .Base<AdUnitConfiguration>();
  // EmbeddedSquare::Click switches over this enum and reports an ArgumentOutOfRangeException for a
  // value without a case, so a new enumerator needs a case there too.
  r.Enum<EmbeddedSquareBehaviourOnClick>("Velmarin.CrossPromo.EmbeddedSquareBehaviourOnClick");
  // Holds the two settings a tap on the square reads: behaviourOnClick, and nextVideoDelay in
  // seconds for the ShowNextVideo choice.
  r.Class<EmbeddedSquareAdUnitConfiguration>("Velmarin.CrossPromo.EmbeddedSquareAdUnitConfiguration")
      .Base<AdUnitConfiguration>();
  r.Enum<EditorEventBehaviour>("Velmarin.CrossPromo.EditorEventBehaviour");
  // Derives from ConfigNode and not from AdUnitConfiguration: it is the container through which
  // the per-format settings are reached, as with embeddedSquareConfiguration.
  r.Class<CrossPromoConfigNode>("Velmarin.CrossPromo.CrossPromoConfigNode").Base<Config::ConfigNode>();
  // ---- Model
  r.Class<AdData>("Velmarin.CrossPromo.AdData");
  // Ads hand this out as IAdInfo; EmbeddedSquare returns its own instance, so it is shared with
  // the caller and not copied.
  r.Class<DisplayedAdInfo>("Velmarin.CrossPromo.DisplayedAdInfo").Implements<IAdInfo>();
  // ---- The ad classes of the formats
  r.Class<EmbeddedSquare>("Velmarin.CrossPromo.EmbeddedSquare").Implements<IAd>();
  // The registered name leaves out the C++ namespace InteractiveIcons, whereas the display classes
  // below keep InteractiveIconsUI in theirs. A name cannot be derived from the namespace by rule.
  r.Class<InteractiveIcons::InteractiveIcon>("Velmarin.CrossPromo.InteractiveIcon").Implements<IAd>();
  // ---- The ready-made displays (engine components content files place)
  r.Class<Samples::NativeAdVideoPlayer>("Velmarin.CrossPromo.Samples.NativeAdVideoPlayer").Base<::Engine::ScriptBehaviour>();
  r.Class<InteractiveIconsUI::InteractiveIconsUiOverlay>("Velmarin.CrossPromo.InteractiveIconsUI.InteractiveIconsUiOverlay")
      .Base<::Engine::ScriptBehaviour>();
  r.Class<InteractiveIconsUI::InteractiveIconsUiSingleDisplay>(
       "Velmarin.CrossPromo.InteractiveIconsUI.InteractiveIconsUiSingleDisplay")
      .Base<::Engine::ScriptBehaviour>();
  // Depends on InteractiveIconsUiSingleDisplay, registered just above: the container collects
  // components of that type from its object and children when it wakes.
  r.Class<InteractiveIconsUI::IconContainer>("Velmarin.CrossPromo.InteractiveIconsUI.IconContainer")
      .Base<::Engine::ScriptBehaviour>();
  ::Engine::UIElements::UIDocument::RegisterElementType(
      "SafeArea", [] { return std::make_shared<InteractiveIconsUI::SafeArea>(); });
  // ---- Installed-app filter
  r.Interface<IAdFilterArgs>("Velmarin.CrossPromo.IAdFilterArgs");
  // Records compare by bundleId and numericId alone. A missing id hashes to 0 and the two hashes
  // are multiplied, so a record with only a bundleId gets 0 * 19343 = 0, like every other record
  // lacking an id; Equals still tells them apart.
  r.Class<AdFilterArgs>("Velmarin.CrossPromo.AdFilterArgs").Implements<IAdFilterArgs>();
  // The implementation is AdFilterAndroid in the Android group. As the service takes the first
  // concrete type that implements this contract, adding a second one would make registration order
  // decide between them.
  r.Interface<IAdFilter>("Velmarin.CrossPromo.IAdFilter");
  // ---- Pluggable parts and controller contracts
  r.Interface<IClickTarget>("Velmarin.CrossPromo.IClickTarget");
  r.Interface<IImpressionTarget>("Velmarin.CrossPromo.IImpressionTarget");
  r.Interface<IAdUnitController>("Velmarin.CrossPromo.IAdUnitController");
  r.Interface<IFullscreenAdController>("Velmarin.CrossPromo.IFullscreenAdController");
  r.Interface<IMoreGamesController>("Velmarin.CrossPromo.IMoreGamesController");
  // No class in this function is registered as implementing this contract, the More Games source
  // contract or the controller contracts; only the interfaces are described here.
  r.Interface<IWaterfallsSource>("Velmarin.CrossPromo.IWaterfallsSource");
  r.Interface<IMoreGamesWaterfallSource>("Velmarin.CrossPromo.IMoreGamesWaterfallSource");
  // ---- Tracking, click and impression targets
  r.Class<TrackingEvents>("Velmarin.CrossPromo.TrackingEvents")
      .Implements<ITrackingEvents>()
      .Constructor<std::shared_ptr<AdData>>();
  r.Class<ClickTarget>("Velmarin.CrossPromo.ClickTarget").Implements<IClickTarget>();
  // Reaches IClickTarget through ClickTarget, so Implements is not repeated; ClickTargetAndroid is
  // set up the same way.
  r.Class<ClickTargetWeb>("Velmarin.CrossPromo.ClickTargetWeb").Base<ClickTarget>();
  r.Class<DefaultImpressionTarget>("Velmarin.CrossPromo.DefaultImpressionTarget").Implements<IImpressionTarget>();
  // ---- Web-view ads
  r.Class<Interstitial>("Velmarin.CrossPromo.Interstitial").Abstract().Implements<IAd, ISplitAd>();
  // Abstract marks the entry as not concrete, which matters to lookups that want a type they can
  // create.
  r.Class<Rewarded>("Velmarin.CrossPromo.Rewarded").Abstract().Implements<IAd, ISplitAd>();
  // Lists IAd only. Unlike Interstitial and Rewarded, a banner is not described as an ISplitAd.
  r.Class<Banner>("Velmarin.CrossPromo.Banner").Abstract().Implements<IAd>();
  // Not marked Abstract, in contrast to the three web-view formats above.
  r.Class<MoreGames>("Velmarin.CrossPromo.MoreGames").Implements<IAd>();
  r.Class<MoreGamesClickCallbackData>("Velmarin.CrossPromo.MoreGamesClickCallbackData");
  r.Class<MoreGamesImpressionCallbackData>("Velmarin.CrossPromo.MoreGamesImpressionCallbackData");
  r.Class<WebEventData>("Velmarin.CrossPromo.WebEventData");
  r.Class<WebAppImpressEvent>("Velmarin.CrossPromo.WebAppImpressEvent");
  // ---- The service
  r.Class<CrossPromoService>("Velmarin.CrossPromo.CrossPromoService")
      .Implements<ICoreService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{System::Type::Of<Assets::IAssetsService>().FullName()})
      .With<InitializeAfterServicesAttribute>(std::vector<std::string>{
          System::Type::Of<Privacy::IConsentService>().FullName(),
          System::Type::Of<AdvertisingId::IAdvertisingIdService>().FullName(),
          System::Type::Of<Metadata::IApplicationMetadataService>().FullName(),
      });
  // ---- Android
  r.Class<AdFilterAndroid>("Velmarin.CrossPromo.AdFilterAndroid").Implements<IAdFilter>();
  r.Class<ClickTargetAndroid>("Velmarin.CrossPromo.ClickTargetAndroid").Base<ClickTarget>();
  // Names its constructor signature itself although the base entry has the same one. If the AdData
  // parameter changes, both entries have to change.
  r.Class<TrackingEventsAndroid>("Velmarin.CrossPromo.TrackingEventsAndroid")
      .Base<TrackingEvents>()
      .Constructor<std::shared_ptr<AdData>>();
}

// Runs as a module of its own, so the page's need for the ITesterGUIFoldout contract puts no
// ordering demand on RegisterTypes.
void RegisterInterfaceTypes(System::TypeRegistrar& r) {
  r.Class<CrossPromoTesterGUIFoldout>("Velmarin.CrossPromo.CrossPromoTesterGUIFoldout").Implements<::Velmarin::TesterGUI::ITesterGUIFoldout>();
}

}  // namespace Velmarin::CrossPromo
