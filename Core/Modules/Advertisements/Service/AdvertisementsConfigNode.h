#pragma once
// The advertisements configuration, node "AdvertisementsConfigNode": one entry per ad unit
// and the settings of the ad-unit controllers and providers.
//
//   "AdvertisementsConfigNode": {
//     "adUnitConfigs": [ { "adUnitName": "Rewarded", "adUnitResultType": "IRewardedAdResult",
//                          "selectorType": "...", "autoPrepare": true }, ... ],
//     "bannerRefreshTimeMs": 25000, "timeoutPrepareAfterMs": 10000,
//     "useDummyProvidersOnDevice": false, "destroyBannersOnFocusLost": false,
//     "debugProviderStateChanges": false
//   }
//
// Default entries (InitializeTypes). A node read from the configuration completes its list
// once it is read: every ad-result contract without an entry gets a default one (the
// default selector, FirstReadySelector`1 for the More Games unit), and legacy selector
// names are rewritten. A node made without configuration (no subtree) gets its entries
// when the advertisements service starts. Either way this happens once per node object
// (`initializeTypesRun`).
//
// A unit that still has no entry, or an entry without a selector name (a remote patch that
// replaced the list, a configuration that sets `initializeTypesRun`), does not stop the ads
// layer: the lookup logs an error and answers the default selector for that unit.
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Advertisements/Service/AdvertisementsAdUnitConfiguration.h"
#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements {

class AdvertisementsConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "AdvertisementsConfigNode";
  static constexpr std::string_view DefaultSelector = "Velmarin.Advertisements.Selectors.QvsdkSelector`1";
  static constexpr std::string_view DefaultFallbackSelector = "Velmarin.Advertisements.Selectors.FirstReadySelector`1";

  AdvertisementsConfigNode();
  ~AdvertisementsConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }

  // Completes the entries of a node read from the configuration (InitializeTypes).
  void OnDeserialization(System::Object* sender) override;

  // The entry of the unit whose result contract is T (a copy), or a default entry (logged,
  // not added to the node).
  template <class T>
  AdvertisementsAdUnitConfiguration GetConfigForAdUnit() const {
    return GetConfigForAdUnit(System::Type::Of<T>());
  }
  AdvertisementsAdUnitConfiguration GetConfigForAdUnit(const System::Type& resultType) const;

  // The selector's generic class configured for the unit: the class named by its entry;
  // FirstReadySelector`1 (with an error) when no class bears that name; the unit's default
  // selector (with an error) when the unit has no entry or its entry names no selector.
  // Null only when not even the default class is registered.
  template <class T>
  const System::Type* GetSelectorTypeForAdUnit() const {
    return GetSelectorTypeForAdUnit(System::Type::Of<T>());
  }
  const System::Type* GetSelectorTypeForAdUnit(const System::Type& resultType) const;

  // The class of exactly that full name, from the modules in load order; former names are
  // not consulted. Null when there is none.
  static const System::Type* FindType(std::string_view fullName);

  // Default entries and legacy names, once per node object.
  void InitializeTypes();

  // Every interface of the type registry that extends IAdResult, in registry order.
  static std::vector<const System::Type*> FindAdUnitResultTypes();
  // The result contracts the last InitializeTypes found.
  static const std::vector<const System::Type*>& AdUnitTypes();

  // The selector an entry made by InitializeTypes names for the unit.
  static std::string DefaultSelectorNameFor(const System::Type& resultType);

  std::vector<AdvertisementsAdUnitConfiguration> adUnitConfigs;
  int bannerRefreshTimeMs = 25000;
  int timeoutPrepareAfterMs = 10000;
  bool useDummyProvidersOnDevice = false;
  bool destroyBannersOnFocusLost = false;
  bool debugProviderStateChanges = false;
  bool initializeTypesRun = false;

  static void VisitFields(System::FieldList<AdvertisementsConfigNode>& f) {
    f.Public("adUnitConfigs", &AdvertisementsConfigNode::adUnitConfigs);
    f.Public("bannerRefreshTimeMs", &AdvertisementsConfigNode::bannerRefreshTimeMs);
    f.Public("timeoutPrepareAfterMs", &AdvertisementsConfigNode::timeoutPrepareAfterMs);
    f.Public("useDummyProvidersOnDevice", &AdvertisementsConfigNode::useDummyProvidersOnDevice);
    f.Public("destroyBannersOnFocusLost", &AdvertisementsConfigNode::destroyBannersOnFocusLost);
    f.Public("debugProviderStateChanges", &AdvertisementsConfigNode::debugProviderStateChanges);
    f.Public("initializeTypesRun", &AdvertisementsConfigNode::initializeTypesRun);
  }

 private:
  const AdvertisementsAdUnitConfiguration* FindEntry(std::string_view resultTypeName) const;
};

}  // namespace Velmarin::Advertisements
