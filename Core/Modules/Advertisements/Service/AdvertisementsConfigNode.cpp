/*
 * Decides which selector class serves each ad unit and fills in the entries the configuration
 * leaves out. InitializeTypes finds the result contracts through reflection, then rewrites old
 * selector names in existing entries and appends defaults for the rest. Later lookups match
 * entries by the contract's short name and turn the selector name into a registered class. The
 * list of contracts is static, shared by all nodes, while the entries and the run-once flag belong
 * to each node.
 */
#include "Core/Modules/Advertisements/Service/AdvertisementsConfigNode.h"

#include <array>
#include <utility>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdUnitNameAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"

namespace Velmarin::Advertisements {

namespace {

// A function-local static is built on first use, so it does not depend on the initialization order
// of other globals.
std::vector<const System::Type*>& SharedAdUnitTypes() {
  static std::vector<const System::Type*> types;
  return types;
}

// Selector names of earlier releases, and the classes that now serve them. The first-ready
// name only moved into the selectors' namespace; the two cross-promotion selectors were
// also renamed, so their legacy names are mapped to the classes that bear them now.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> LegacySelectorNames = {{
    {"Velmarin.Advertisements.FirstReadySelector`1", "Velmarin.Advertisements.Selectors.FirstReadySelector`1"},
    {"Velmarin.Advertisements.CrossPromoFirst`1", "Velmarin.Advertisements.Selectors.CrossPromoFirstSelector`1"},
    {"Velmarin.Advertisements.CrossPromoLast`1", "Velmarin.Advertisements.Selectors.CrossPromoLastSelector`1"},
}};

}  // namespace

AdvertisementsConfigNode::AdvertisementsConfigNode() = default;
AdvertisementsConfigNode::~AdvertisementsConfigNode() = default;

// The base class step comes first; InitializeTypes then works on the node's entries and may append
// to them.
void AdvertisementsConfigNode::OnDeserialization(System::Object* sender) {
  ConfigNode::OnDeserialization(sender);
  InitializeTypes();
}

// With duplicate entries for one contract the first wins. The pointer goes into adUnitConfigs, so
// it must not be kept across a change to that vector.
const AdvertisementsAdUnitConfiguration* AdvertisementsConfigNode::FindEntry(std::string_view resultTypeName) const {
  for (const AdvertisementsAdUnitConfiguration& entry : adUnitConfigs) {
    if (entry.adUnitResultType == resultTypeName) return &entry;
  }
  return nullptr;
}

AdvertisementsAdUnitConfiguration AdvertisementsConfigNode::GetConfigForAdUnit(const System::Type& resultType) const {
  if (const AdvertisementsAdUnitConfiguration* entry = FindEntry(resultType.Name())) return *entry;
  Log::Info("[AdvertisementsConfigNode] No config found for " + std::string(resultType.Name()) + ", default will be used.");
  // Only the contract and selector are filled in: adUnitName stays empty and autoPrepare keeps its
  // initial true.
  AdvertisementsAdUnitConfiguration defaults;
  defaults.adUnitResultType = std::string(resultType.Name());
  defaults.selectorType = DefaultSelectorNameFor(resultType);
  return defaults;
}

const System::Type* AdvertisementsConfigNode::GetSelectorTypeForAdUnit(const System::Type& resultType) const {
  const AdvertisementsAdUnitConfiguration* entry = FindEntry(resultType.Name());
  if (entry && !entry->selectorType.empty()) {
    // A name that matches no registered class falls back to FirstReadySelector`1 directly, without
    // trying DefaultSelector.
    if (const System::Type* type = FindType(entry->selectorType)) return type;
    Log::ErrorFormat("[Advertisements:{0}] Could not find selector type {1}, returning default {2}", "GetSelectorTypeForAdUnit",
                     entry->selectorType, DefaultFallbackSelector);
    return FindType(DefaultFallbackSelector);
  }
  // Without a usable entry the unit still gets a selector: the one its default entry names.
  const std::string fallback = DefaultSelectorNameFor(resultType);
  // A non-null entry here means its selector name was empty, which is what picks the wording of
  // the message.
  Log::Error(std::string(entry ? "No selector type set for type " : "No config found for type ") + resultType.FullName() +
             " in " + Key() + ", using " + fallback + ".");
  return FindType(fallback);
}

const System::Type* AdvertisementsConfigNode::FindType(std::string_view fullName) {
  if (fullName.empty()) return nullptr;
  // Linear scan over all types on every call; the first class with the exact name wins, and
  // interfaces are passed over.
  for (const System::Type* type : Utility::ReflectionUtility::GetAllTypes()) {
    if (type->IsClass() && type->FullName() == fullName) return type;
  }
  return nullptr;
}

std::vector<const System::Type*> AdvertisementsConfigNode::FindAdUnitResultTypes() {
  std::vector<const System::Type*> types;
  for (const System::Type* type :
       Utility::ReflectionUtility::GetInheritingTypes(System::Type::Of<IAdResult>(), /*includeAbstract=*/true,
                                                      /*includeInterfaces=*/true)) {
    // The query also asks for abstract types and interfaces; only interfaces are kept, since units
    // are identified by contract, not by implementing class.
    if (type->IsInterface()) types.push_back(type);
  }
  return types;
}

const std::vector<const System::Type*>& AdvertisementsConfigNode::AdUnitTypes() { return SharedAdUnitTypes(); }

std::string AdvertisementsConfigNode::DefaultSelectorNameFor(const System::Type& resultType) {
  // These two units get first-ready selection even when DefaultSelector is registered.
  if (resultType.Name() == "IMoreGamesAdResult" || resultType.Name() == "IEmbeddedSquareAdResult") {
    return std::string(DefaultFallbackSelector);
  }
  // The answer depends on what is registered at the time of the call, so an entry made before the
  // DefaultSelector class is registered names the fallback.
  return std::string(FindType(DefaultSelector) ? DefaultSelector : DefaultFallbackSelector);
}

void AdvertisementsConfigNode::InitializeTypes() {
  // The flag is also a configuration field: a node read with it set to true skips the defaults,
  // the renaming and the refresh of the shared contract list.
  if (initializeTypesRun) return;
  initializeTypesRun = true;

  SharedAdUnitTypes() = FindAdUnitResultTypes();
  for (const System::Type* type : SharedAdUnitTypes()) {
    const std::string shortName(type->Name());
    AdvertisementsAdUnitConfiguration* existing = nullptr;
    for (AdvertisementsAdUnitConfiguration& entry : adUnitConfigs) {
      if (entry.adUnitResultType == shortName) {
        existing = &entry;
        break;
      }
    }
    if (existing) {
      for (const auto& [legacy, current] : LegacySelectorNames) {
        // For example, "Velmarin.Advertisements.CrossPromoLast`1" becomes
        // "Velmarin.Advertisements.Selectors.CrossPromoLastSelector`1"; a name outside the table,
        // or an empty one, stays as configured.
        if (existing->selectorType == legacy) {
          existing->selectorType = std::string(current);
          break;
        }
      }
      continue;
    }
    AdvertisementsAdUnitConfiguration entry;
    const auto* unitName = type->GetAttribute<AdUnitNameAttribute>();
    // A contract without the attribute uses its short name, such as "IBannerAdResult", as the
    // display name.
    entry.adUnitName = unitName ? unitName->adUnitName : shortName;
    entry.adUnitResultType = shortName;
    entry.selectorType = DefaultSelectorNameFor(*type);
    entry.autoPrepare = true;
    // May reallocate the vector, which is why `existing` is looked up afresh for each contract.
    adUnitConfigs.push_back(std::move(entry));
  }
}

}  // namespace Velmarin::Advertisements
