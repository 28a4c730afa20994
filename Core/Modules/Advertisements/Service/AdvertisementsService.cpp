/*
 * Builds one controller per ad format from runtime type descriptors and supplies the selectors the
 * formats use. The start fixes the config node, fills `controllerDict_` and sets `isInitialized_`
 * last; lookups, the event bus and the shutdown all read that same list. Controller and selector
 * classes are found as descriptors, closed over a result contract by CloseGeneric and instantiated
 * through the registry. Where that gives nothing, a format is left out or a fallback selector is
 * tried. Settings are read through Node(), which also works before the start.
 */
#include "Core/Modules/Advertisements/Service/AdvertisementsService.h"

#include <exception>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelectorMarker.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Runtime/Instance.h"

namespace Velmarin::Advertisements {

namespace {

constexpr std::string_view ServiceName = "AdvertisementsService";

using Utility::ReflectionUtility;

}  // namespace

AdvertisementsService::AdvertisementsService()
    : bus_([this] {
        // The list is read when the bus calls this, not at construction, so controllers added
        // later are included; before the start the result is empty.
        AdEventBus::Receivers receivers;
        if (controllerDict_) {
          for (const auto& [type, controller] : *controllerDict_) receivers.push_back(controller);
        }
        return receivers;
      }) {}

// The quit listener captures a raw `this` and holds this flag only weakly. Clearing it first keeps
// a quit raised while the members are being destroyed from calling into the service.
AdvertisementsService::~AdvertisementsService() { *alive_ = false; }

// The first call decides the node for the life of the service: the configured one, or a
// default-constructed one if there is no configuration or the node is not in it. Later calls
// return the cached node and do not read the configuration again.
AdvertisementsConfigNode& AdvertisementsService::Node() {
  if (!configNode_) {
    if (const auto& config = Core::Config()) {
      configNode_ = config->GetConfigNode<AdvertisementsConfigNode>(AdvertisementsConfigNode::ConfigKey);
    }
    if (!configNode_) {
      Log::ErrorFormat("[{0}] The configuration could not be read, the node \"{1}\" keeps its defaults.", ServiceName,
                       AdvertisementsConfigNode::ConfigKey);
      configNode_ = std::make_shared<AdvertisementsConfigNode>();
    }
  }
  return *configNode_;
}

void AdvertisementsService::InitializeService() {
  if (isInitialized_) return;
  // The controllers look for their host while this start runs.
  if (const std::shared_ptr<IAdUnitControllerHost> self = weak_from_this().lock()) AdUnitControllerHost::Install(self);

  AdvertisementsConfigNode& node = Node();
  // Must come before the controllers are created, since their Initialize already asks this host
  // for selectors and settings.
  if (node.adUnitConfigs.empty()) {
    Log::InfoFormat("[{0}] No ad unit configurations found, creating defaults", ServiceName);
    node.InitializeTypes();
  }

  // An engaged but empty list marks the start as under way: FindAdUnitController tests the
  // optional, so a lookup made by a controller during its Initialize searches the list and does
  // not begin a second start.
  controllerDict_.emplace();
  for (const System::Type* resultInterface : AdvertisementsConfigNode::FindAdUnitResultTypes()) {
    if (auto controller = CreateController(*resultInterface)) {
      // Added before Initialize runs, so that a lookup or a bus event coming from inside that call
      // already finds this controller.
      controllerDict_->emplace_back(resultInterface, controller);
      controller->Initialize();
    } else {
      // A format without a controller is left out of the list and the loop goes on with the next
      // one.
      Log::InfoFormat("[{0}] Controller not created for {1}", ServiceName, resultInterface->FullName());
    }
    if (controllerDict_->empty()) Log::InfoFormat("[{0}] No suitable providers found", ServiceName);
  }
  isInitialized_ = true;

  const auto host = Core::BehaviourHost();
  // Without an initialized frame host there is no quit subscription, and the controllers are then
  // deinitialized only through DeinitializeService.
  if (host && host->IsInitialized()) {
    host->ApplicationQuit().Add([alive = std::weak_ptr<bool>(alive_), this] {
      // `this` may dangle here, so it is used only after the flag has been locked and found true.
      const auto living = alive.lock();
      if (living && *living) OnApplicationQuit();
    });
  }
}

void AdvertisementsService::DeinitializeService() {
  // Nothing to do if the start never got as far as creating the list.
  if (!controllerDict_) return;
  for (const auto& [type, controller] : *controllerDict_) controller->Deinitialize();
}

void AdvertisementsService::OnApplicationQuit() { DeinitializeService(); }

// Goes from the controller definition to its form closed over the contract, then to the classes
// deriving from that form, and creates the first of them. Each failure is logged and gives null,
// which the start treats as "no controller for this format".
std::shared_ptr<IAdUnitControllerBase> AdvertisementsService::CreateController(const System::Type& resultInterface) {
  const System::Type* definition = ReflectionUtility::GetType(ControllerDefinitionName);
  const System::Type* controllerBase = definition ? CloseGeneric(*definition, resultInterface) : nullptr;
  if (!controllerBase) {
    Log::InfoFormat("[{0}:{1}] Failed creating a type of controller for {2}", ServiceName, "Initialize", resultInterface.Name());
    return nullptr;
  }
  const std::vector<const System::Type*> classes = ReflectionUtility::GetInheritingTypes(*controllerBase).ToVector();
  // Several candidates are only reported; the first in the registry's order is used below.
  if (classes.size() > 1) {
    Log::InfoFormat("[{0}:{1}] Multiple controller types found for {2},", ServiceName, "Initialize", resultInterface.Name());
  }
  if (classes.empty()) {
    Log::InfoFormat("[{0}:{1}] Failed creating a type of controller for {2}", ServiceName, "Initialize", resultInterface.Name());
    return nullptr;
  }
  std::shared_ptr<IAdUnitControllerBase> controller;
  try {
    // An exception from the constructor is logged and leaves `controller` null, so the check below
    // adds its own line and null is returned.
    controller = ReflectionUtility::CreateInstanceOf<IAdUnitControllerBase>(classes.front());
  } catch (const std::exception& e) {
    Log::ErrorFormat("[{0}:{1}] {2}", ServiceName, "Initialize", e.what());
  }
  if (!controller) {
    Log::InfoFormat("[{0}:{1}] Failed creating an instance of {2}", ServiceName, "Initialize", Label(*controllerBase));
  }
  return controller;
}

std::shared_ptr<IAdUnitControllerBase> AdvertisementsService::FindAdUnitController(const System::Type& resultContract) {
  // Goes through the base's Initialize, not straight to InitializeService, so an early lookup
  // takes the core's regular start path.
  if (!controllerDict_) static_cast<ICoreServiceBase&>(*this).Initialize();
  if (controllerDict_) {
    for (const auto& [type, controller] : *controllerDict_) {
      // Compares descriptor addresses, so only the exact contract a controller was registered for
      // matches, not an interface derived from it.
      if (type == &resultContract) return controller;
    }
  }
  Log::InfoFormat("[{0}:{1}] could not find an instance of controller for result type {2}", ServiceName, "GetAdUnitController",
                  resultContract.Name());
  return nullptr;
}

// Closes both the selector contract and the selector class over the same result contract, so that
// the registry can check one against the other. A null from a type that cannot be closed is not
// logged here; GetSelectorFor logs the fallback that follows.
std::shared_ptr<ISelectorMarker> AdvertisementsService::CreateSelector(const System::Type& definition,
                                                                       const System::Type& resultContract) {
  const System::Type* contractDefinition = ReflectionUtility::GetType(SelectorContractName);
  const System::Type* contract = contractDefinition ? CloseGeneric(*contractDefinition, resultContract) : nullptr;
  const System::Type* selectorClass = CloseGeneric(definition, resultContract);
  if (!contract || !selectorClass) return nullptr;
  try {
    // Checked on the descriptor first: a class that is not this unit's selector is not built.
    return ReflectionUtility::CreateInstanceOf(*contract, selectorClass).As<ISelectorMarker>();
  } catch (const std::exception& e) {
    Log::ErrorFormat("[Advertisements:{0}] Creating {1} failed: {2}", "GetSelector", selectorClass->FullName(), e.what());
    return nullptr;
  }
}

// No entry, a class that is not a selector and a failed creation all fall through to the fallback.
// The result can still be null if the fallback cannot be created either; GetSelector<T>() covers
// that by making a FirstReadySelector itself.
std::shared_ptr<ISelectorMarker> AdvertisementsService::GetSelectorFor(const System::Type& resultContract) {
  const System::Type* configured = Node().GetSelectorTypeForAdUnit(resultContract);
  if (!configured) {
    Log::ErrorFormat("[Advertisements:{0}] NO SELECTOR TYPE FOUND for {1}.", "GetSelector", resultContract.Name());
  } else if (!ReflectionUtility::InheritsOrImplements(*configured, System::Type::Of<ISelectorMarker>())) {
    Log::ErrorFormat("[Advertisements:{0}] {1} is not a selector, it is not created.", "GetSelector", configured->FullName());
  } else if (auto selector = CreateSelector(*configured, resultContract)) {
    return selector;
  }
  const System::Type* fallbackDefinition = AdvertisementsConfigNode::FindType(AdvertisementsConfigNode::DefaultFallbackSelector);
  std::shared_ptr<ISelectorMarker> fallback = fallbackDefinition ? CreateSelector(*fallbackDefinition, resultContract) : nullptr;
  const System::Type* fallbackType = fallback ? &fallback->GetType() : nullptr;
  // Also written when the fallback is null; the literal then names the class that GetSelector<T>()
  // makes directly. The first name is empty for a unit without a configured type.
  Log::InfoFormat("[{0}:{1}] Failed creating selector instance of '{2}', using '{3}' as fallback.", ServiceName, "GetSelector",
                  configured ? configured->FullName() : std::string(),
                  fallbackType ? std::string(fallbackType->Name()) : std::string("FirstReadySelector`1"));
  return fallback;
}

bool AdvertisementsService::AutoPrepareFor(const System::Type& resultContract) {
  return Node().GetConfigForAdUnit(resultContract).autoPrepare;
}

bool AdvertisementsService::UseDummyProvidersOnDevice() { return Node().useDummyProvidersOnDevice; }
bool AdvertisementsService::DebugProviderStateChanges() { return Node().debugProviderStateChanges; }
int AdvertisementsService::TimeoutPrepareAfterMs() { return Node().timeoutPrepareAfterMs; }

// Exceptions end here, so a failing listener cannot break the controller that raised the event.
// The second handler is for thrown objects that do not derive from std::exception.
void AdvertisementsService::NotifyFullscreenAdShown(bool shown) {
  try {
    fullscreenAdShown_.Invoke(shown);
  } catch (const std::exception& e) {
    Log::ErrorFormat("[{0}:{1}] Exception while invoking event {2}.", ServiceName, "FullscreenAdShown", e.what());
  } catch (...) {
    Log::ErrorFormat("[{0}:{1}] Exception while invoking event {2}.", ServiceName, "FullscreenAdShown", "unknown exception");
  }
}

std::string AdvertisementsService::Label(const System::Type& type) {
  std::string label(type.Name());
  // "AdUnitController`1" has its tick at index 16, so everything from there on is erased and
  // "AdUnitController" remains. Argument names are appended as they are, without this trimming.
  if (const auto tick = label.find('`'); tick != std::string::npos) label.erase(tick);
  const auto arguments = type.GetGenericArguments();
  if (type.IsGenericType() && !arguments.empty()) {
    label += '<';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      if (i > 0) label += ", ";
      label += arguments[i]->Name();
    }
    label += '>';
  }
  return label;
}

// Builds the runtime's name for a closed generic and looks it up, e.g.
// "Velmarin.Advertisements.ISelector`1[[argument]], module". The inner brackets are needed because
// the argument's assembly-qualified name contains commas itself.
const System::Type* AdvertisementsService::CloseGeneric(const System::Type& definition, const System::Type& argument) {
  // A type that is already closed is refused here too, as it is no longer a definition.
  if (!definition.IsGenericTypeDefinition() || definition.GenericParameterCount() != 1) return nullptr;
  return System::Type::GetType(definition.FullName() + "[[" + argument.AssemblyQualifiedName() + "]], " + definition.ModuleName());
}

}  // namespace Velmarin::Advertisements
