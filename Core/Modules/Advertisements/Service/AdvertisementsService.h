#pragma once
// The core service behind IAdvertisementsService: one ad-unit controller per ad-result
// contract, the units' selectors made from the configuration, the impression-revenue event,
// the fullscreen notification and the ad event bus.
//
// Start (`Initialize`, once; also run by the first controller lookup that comes before the
// core started the service):
// 1. the service installs itself as the controllers' host (AdUnitControllerHost), so that
//    the controllers it creates find it while it is still starting;
// 2. reads the node "AdvertisementsConfigNode" (a node without unit entries gets the
//    default entries);
// 3. for every interface extending IAdResult, in the type registry's order, creates the
//    concrete class deriving from "Velmarin.Advertisements.AdUnitController`1" closed over
//    it (checked on its descriptor before anything is constructed), registers it and
//    initializes it at once (which asks for the unit's selector and creates its providers);
// 4. is initialized, and deinitializes its controllers when the frame host reports that the
//    application quits.
//
// Selectors (`GetSelector<T>()`, `GetSelectorFor`): the unit's configured generic class,
// closed over the unit's result contract and created through the type registry's checked
// creation: a configured class that is not a selector is never constructed. A name that
// no class bears, a class that is not a selector or cannot be closed over the contract, and
// a unit without an entry all end with a working selector (FirstReadySelector`1, or the
// unit's default), each with its log line; a unit's configuration never stops the start.
//
// Declared for the core: starts after IBehaviourHostService, IAttributionService,
// IConsentService and IUserJourneyService; requires nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Advertisements/Events/AdEventBus.h"
#include "Core/Modules/Advertisements/Selectors/FirstReadySelector.h"
#include "Core/Modules/Advertisements/Service/AdvertisementsConfigNode.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdHiddenEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdShownEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelector.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements {

class AdvertisementsService : public virtual IAdvertisementsService,
                              public virtual IAdUnitControllerHost,
                              public std::enable_shared_from_this<AdvertisementsService> {
 public:
  static constexpr std::string_view DefaultPlacement = "default";
  // The generic class whose closed forms the controllers derive from.
  static constexpr std::string_view ControllerDefinitionName = "Velmarin.Advertisements.AdUnitController`1";
  static constexpr std::string_view SelectorContractName = "Velmarin.Advertisements.ISelector`1";

  using ControllerEntry = std::pair<const System::Type*, std::shared_ptr<IAdUnitControllerBase>>;

  AdvertisementsService();
  ~AdvertisementsService() override;

  bool IsInitialized() const override { return isInitialized_; }

  System::Event<std::shared_ptr<IAdImpressionInfo>>& AdImpression() override { return adImpression_; }
  System::Event<bool>& FullscreenAdShown() override { return fullscreenAdShown_; }

  // A new selector for the unit whose result contract is T (never null).
  template <class T>
  std::shared_ptr<ISelector<T>> GetSelector() {
    if (auto selector = std::dynamic_pointer_cast<ISelector<T>>(GetSelectorFor(System::Type::Of<T>()))) return selector;
    // The registry could not make even the fallback (the contract's closed selectors are not
    // registered): the fallback is made directly.
    return std::make_shared<Selectors::FirstReadySelector<T>>();
  }

  // Raises an ad event on the bus (its receivers, in the service's controller order), then,
  // for the fullscreen events, `FullscreenAdShown(true)` / `(false)`; an exception of a
  // FullscreenAdShown listener is logged.
  template <class TEvent>
    requires std::is_base_of_v<IAdEvent, TEvent> && std::is_default_constructible_v<TEvent>
  void RaiseEvent() {
    bus_.Raise<TEvent>();
    if constexpr (std::is_same_v<TEvent, FullscreenAdShownEvent>) {
      NotifyFullscreenAdShown(true);
    } else if constexpr (std::is_same_v<TEvent, FullscreenAdHiddenEvent>) {
      NotifyFullscreenAdShown(false);
    }
  }
  const AdEventBus& EventBus() const { return bus_; }

  // The ad formats: every result contract (an interface extending IAdResult), in the type
  // registry's order.
  static std::vector<const System::Type*> GetAdResultTypes() { return AdvertisementsConfigNode::FindAdUnitResultTypes(); }
  // The controllers in creation order; empty before the start.
  std::vector<ControllerEntry> Controllers() const { return controllerDict_.value_or(std::vector<ControllerEntry>{}); }
  // The node read by the start (null before it).
  const std::shared_ptr<AdvertisementsConfigNode>& ConfigNode() const { return configNode_; }

  // ---- IAdUnitControllerHost
  std::shared_ptr<ISelectorMarker> GetSelectorFor(const System::Type& resultContract) override;
  bool AutoPrepareFor(const System::Type& resultContract) override;
  bool UseDummyProvidersOnDevice() override;
  bool DebugProviderStateChanges() override;
  int TimeoutPrepareAfterMs() override;
  void RaiseFullscreenAdShownEvent() override { RaiseEvent<FullscreenAdShownEvent>(); }
  void RaiseFullscreenAdHiddenEvent() override { RaiseEvent<FullscreenAdHiddenEvent>(); }

  // The label of a type in the service's lines: its short name without the arity suffix,
  // and for a generic type its arguments' short names ("AdUnitController<IRewardedAdResult>").
  static std::string Label(const System::Type& type);
  // The registered form of a one-parameter generic definition closed over `argument`; null
  // when `definition` is not such a definition or that form is not registered.
  static const System::Type* CloseGeneric(const System::Type& definition, const System::Type& argument);

 protected:
  std::shared_ptr<IAdUnitControllerBase> FindAdUnitController(const System::Type& resultContract) override;
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  std::shared_ptr<IAdUnitControllerBase> CreateController(const System::Type& resultInterface);
  // The selector class `definition` closed over the contract, created through the checked
  // creation; null when it cannot be.
  static std::shared_ptr<ISelectorMarker> CreateSelector(const System::Type& definition, const System::Type& resultContract);
  // The node of the start, or (before it) the configuration's.
  AdvertisementsConfigNode& Node();
  void NotifyFullscreenAdShown(bool shown);
  void OnApplicationQuit();

  std::optional<std::vector<ControllerEntry>> controllerDict_;
  std::shared_ptr<AdvertisementsConfigNode> configNode_;
  AdEventBus bus_;
  bool isInitialized_ = false;
  System::Event<std::shared_ptr<IAdImpressionInfo>> adImpression_;
  System::Event<bool> fullscreenAdShown_;
  // Read by the quit listener, which may outlive the service on a frame host that lives on.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmarin::Advertisements
