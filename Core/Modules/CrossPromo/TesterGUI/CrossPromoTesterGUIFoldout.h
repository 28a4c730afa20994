#pragma once
// The cross-promotion network's Tester GUI page "Cross-Promotion": a placement to choose
// ("default", "offline", then the node's `additionalQueues`), buttons that take an ad of a
// format straight from CrossPromoService (bypassing the ads layer) and show it, watching its
// events ("[CrossPromoTesterGUI] <unit> Shown", ... written as a label at the end of the
// page and as an information line), a banner pair that shows the banner of the default
// placement and hides it again, and availability checks written to the engine console
// ("[CrossPromo] <unit> available? True").
//
// A format the service has no ad for (or no controller for) answers "no ad". The service is
// looked up at each press: while it is not running (the core stopped, re-initialising or
// without the service) the buttons only say so on the console.

#include <memory>
#include <string>

#include "Core/Modules/CrossPromoInterface/AdUnit.h"
#include "Core/Modules/CrossPromoInterface/IAd.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::CrossPromo {

class CrossPromoService;

class CrossPromoTesterGUIFoldout : public virtual ::Velmarin::TesterGUI::ITesterGUIFoldout {
 public:
  static constexpr const char* Tag = "[CrossPromoTesterGUI]";

  std::string Name() const override { return "Cross-Promotion"; }
  void FillContent(::Velmarin::TesterGUI::IElementFactory& factory) override;

  const std::string& Placement() const { return placement; }
  // The banner of the last "Show Banner" of the banner pair; null before it.
  const std::shared_ptr<IAd>& LastBanner() const { return banner; }

 private:
  using Content = std::weak_ptr<::Engine::UIElements::VisualElement>;

  // The running service; null (with a console line) when there is none.
  static std::shared_ptr<CrossPromoService> RunningService();
  void ShowAd(AdUnit unit, const Content& content);
  void ShowDefaultBanner(const Content& content);
  void HideBanner();
  void CheckAvailability(AdUnit unit);

  std::string placement = "default";
  std::shared_ptr<IAd> banner;
};

}  // namespace Velmarin::CrossPromo
