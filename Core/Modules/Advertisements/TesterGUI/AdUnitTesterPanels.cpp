/*
 * Derives the short texts of the tester panels from type names and attributes, and holds the check
 * that page buttons make before acting.
 */
#include "Core/Modules/Advertisements/TesterGUI/AdUnitTesterPanels.h"

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdUnitNameAttribute.h"
#include "Platform/Engine/Time.h"

namespace Velmarin::Advertisements::TesterGUI {

namespace {

// An empty part would match at the same place forever, hence the early return. The search resumes
// at the cut and does not look back: removing "Ad" from "AAdd" leaves "Ad".
void RemoveAll(std::string& text, const std::string& part) {
  if (part.empty()) return;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

std::string AdUnitDisplayName(const System::Type& resultContract) {
  if (const auto* unitName = resultContract.GetAttribute<AdUnitNameAttribute>()) return unitName->adUnitName;
  return std::string(resultContract.Name());
}

// Only one "I" is dropped, and last: "IInterstitialAdResult" becomes "IInterstitialAd",
// "IInterstitial", then "Interstitial".
std::string AdUnitShortName(const System::Type& resultContract) {
  std::string name(resultContract.Name());
  RemoveAll(name, "Result");
  RemoveAll(name, "Ad");
  if (name.starts_with('I')) name.erase(0, 1);
  return name;
}

std::string ProviderDisplayName(const std::string& providerClassName, const std::string& adUnitName) {
  std::string name = providerClassName;
  RemoveAll(name, "Provider");
  RemoveAll(name, adUnitName);
  return name;
}

// 2 gives two decimals, any other value three: 12.3456 becomes "12.35" or "12.346".
std::string RealtimeStamp(int decimals) {
  return System::Format(decimals == 2 ? "{0:F2}" : "{0:F3}", ::Engine::Time::RealtimeSinceStartupAsDouble());
}

// The core may count as initialized while it is stopping or starting again, so all three states
// are checked.
bool CoreAcceptsActions() { return Core::IsInitialized() && !Core::IsDeinitializing() && !Core::IsInitializing(); }

}  // namespace Velmarin::Advertisements::TesterGUI
