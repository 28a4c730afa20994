/*
 * Builds a tester page whose buttons act directly on the cross-promotion service. FillContent lays
 * out the page; the handlers that show ads or check availability get the service from
 * RunningService at each press and stop when it is null. The chosen placement and the last banner
 * are kept in the foldout and shared between handlers. Those handlers capture this, so the foldout
 * must outlive the buttons. Ad events reach the page through a weak reference, which lets the page
 * go while an ad is still alive.
 */
#include "Core/Modules/CrossPromo/TesterGUI/CrossPromoTesterGUIFoldout.h"

#include <algorithm>
#include <vector>

#include "Core/Modules/CrossPromo/Configuration/CrossPromoConfigNode.h"
#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::CrossPromo {

namespace {

namespace UI = ::Engine::UIElements;

std::string UnitName(AdUnit unit) { return System::Format("{0}", unit); }

// A line written by an ad's event: a label at the end of the page and an information line.
void Report(const std::weak_ptr<UI::VisualElement>& content, const std::string& line) {
  // The page may be gone by the time an ad raises its event; the line then goes to the log alone.
  if (const auto page = content.lock()) page->Add(std::make_shared<UI::Label>(line));
  Log::Info(line);
}

// The handlers hold copies of the weak page and the prefix but not the ad, so subscribing does not
// make the ad keep itself alive.
void WatchAd(IAd& ad, const std::weak_ptr<UI::VisualElement>& content, const std::string& prefix) {
  ad.Shown().Add([content, prefix] { Report(content, prefix + " Shown"); });
  ad.ShowFailed().Add([content, prefix] { Report(content, prefix + " ShowFailed"); });
  ad.Hidden().Add([content, prefix] { Report(content, prefix + " Hidden"); });
  ad.Clicked().Add([content, prefix] { Report(content, prefix + " Clicked"); });
}

}  // namespace

std::shared_ptr<CrossPromoService> CrossPromoTesterGUIFoldout::RunningService() {
  // Checked before GetService, so a core that is shutting down is not asked for the service.
  if (Core::IsInitialized() && !Core::IsDeinitializing()) {
    if (auto service = Core::GetService<CrossPromoService>()) return service;
  }
  ::Engine::Debug::Log(std::string(Tag) + " The cross-promotion service is not running: nothing done");
  return nullptr;
}

void CrossPromoTesterGUIFoldout::FillContent(::Velmarin::TesterGUI::IElementFactory& factory) {
  const Content content = factory.Content();

  factory.AddLabel("Placement");
  std::vector<std::string> choices{"default", "offline"};
  // Without a configuration or the node, the list holds just the two fixed names.
  if (const auto& config = Core::Config()) {
    if (const auto node = config->GetConfigNode<CrossPromoConfigNode>(CrossPromoConfigNode::ConfigKey)) {
      choices.insert(choices.end(), node->additionalQueues.begin(), node->additionalQueues.end());
    }
  }
  // The list shows the placement the buttons use: one that is no longer offered goes back
  // to "default".
  if (std::find(choices.begin(), choices.end(), placement) == choices.end()) placement = "default";
  const auto dropdown = factory.AddDropdownField("", [this](const std::string& choice) { placement = choice; }, choices);
  // Set without notifying, because placement already holds this value and the selection handler
  // has nothing to do.
  dropdown->SetValueWithoutNotify(placement);

  factory.AddLabel("Show ads");
  for (const AdUnit unit : {AdUnit::Rewarded, AdUnit::Interstitial, AdUnit::Banner}) {
    factory.AddButton("Show " + UnitName(unit), [this, unit, content] { ShowAd(unit, content); });
  }
  // Unlike the banner button from the loop above, this one ignores the chosen placement and keeps
  // its ad for HideBanner.
  factory.AddButton("Show Banner", [this, content] { ShowDefaultBanner(content); });
  factory.AddButton("HideBanner", [this] { HideBanner(); });
  factory.AddButton("Show " + UnitName(AdUnit::MoreGames), [this, content] { ShowAd(AdUnit::MoreGames, content); });

  factory.AddLabel("Check availability");
  for (const AdUnit unit : {AdUnit::Rewarded, AdUnit::Interstitial, AdUnit::Banner, AdUnit::MoreGames}) {
    factory.AddButton("Is Available " + UnitName(unit), [this, unit] { CheckAvailability(unit); });
  }
}

void CrossPromoTesterGUIFoldout::ShowAd(AdUnit unit, const Content& content) {
  const auto service = RunningService();
  if (!service) return;
  const std::shared_ptr<IAd> ad = service->GetAd(unit, placement);
  if (!ad) {
    ::Engine::Debug::Log("no ad");
    return;
  }
  // Subscribed before Show, so that events raised during that call are reported too. The foldout
  // keeps no reference to this ad, so HideBanner does not act on a banner shown from here.
  WatchAd(*ad, content, std::string(Tag) + " " + UnitName(unit));
  ad->Show();
}

void CrossPromoTesterGUIFoldout::ShowDefaultBanner(const Content& content) {
  const auto service = RunningService();
  if (!service) return;
  // Stored even when null: HideBanner then finds no banner instead of acting on an earlier one.
  banner = service->GetAd(AdUnit::Banner);
  if (!banner) {
    Report(content, "No banner");
    return;
  }
  WatchAd(*banner, content, std::string(Tag) + " Banner");
  banner->Show();
}

void CrossPromoTesterGUIFoldout::HideBanner() {
  // Works on the kept ad without looking up the service. The ad stays kept afterwards, so a second
  // press calls Hide again.
  if (!banner) {
    ::Engine::Debug::Log("No Banner");
    return;
  }
  banner->Hide();
}

void CrossPromoTesterGUIFoldout::CheckAvailability(AdUnit unit) {
  const auto service = RunningService();
  if (!service) return;
  ::Engine::Debug::Log(System::Format("[CrossPromo] {0} available? {1}", UnitName(unit), service->IsAdAvailable(unit, placement)));
}

}  // namespace Velmarin::CrossPromo
