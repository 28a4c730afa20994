#pragma once
// The section of one ad format on the page "Advertisements Tester" (AdvertisementsFoldout.h);
// T is the format's result contract. Built on the first `GetVisualElement` (the same
// section afterwards): the state-style buttons, the callback-style buttons, for banners
// "Hide()" and "Destroy()", then the log (open) and the status (closed) sub-sections
// (AdUnitTesterPanels.h).
//
// Each button writes its call to the log ("→ Called: ...") and then makes it on the
// format's controller, looked up anew at every press. The call is not made, and the log
// says why, when there is no controller or while the core is stopped or re-initialising.
//
// Registered per contract with `RegisterAdUnitTester<T>(r)` (a module that adds an ad
// format registers its tester beside it). Main thread only.

#include <memory>
#include <string>

#include "Core/Modules/Advertisements/TesterGUI/AdUnitTesterPanels.h"
#include "Core/Modules/Advertisements/TesterGUI/AdvertisementsFoldout.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerController.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Advertisements::TesterGUI {

template <class T>
class TesterGUIAdUnitTester : public virtual IAdUnitTester {
 public:
  using IElementFactory = ::Velmarin::TesterGUI::IElementFactory;
  using LogPanel = AdUnitControllerLogFoldout<T>;

  static constexpr const char* placement = "default";

  void Bind(AdvertisementsFoldout& page, std::string name) override {
    source = &page;
    nameString = std::move(name);
    if (!FindAdUnitController<T>()) {
      Log::ErrorFormat("[{0}:{1}] Controller was not returned", GetType().Name(), System::Type::Of<T>().Name());
    }
  }

  std::shared_ptr<::Engine::UIElements::VisualElement> GetVisualElement() override {
    if (foldout) return foldout;
    IElementFactory* pageFactory = source ? source->Factory() : nullptr;
    if (!pageFactory) {
      Log::Error("no source IElementFactory");
      return nullptr;
    }
    factory = pageFactory->GetSubFactory(nameString);
    foldout = std::dynamic_pointer_cast<::Engine::UIElements::Foldout>(factory->Content());
    logPanel = LogPanel::Create(*factory, foldout, true);
    const std::weak_ptr<LogPanel> log = logPanel;
    const std::string name = nameString;
    const std::string quoted = std::string("\"") + placement + "\"";

    factory->AddLabel("State API:");
    factory->AddButton("Prepare()", Action(log, "Called: Prepare(" + quoted + ");",
                                           [](AdUnitController<T>& c) { c.Prepare(std::string(placement)); }));
    factory->AddButton("Show()", Action(log, "Called: Show(" + quoted + ");",
                                        [](AdUnitController<T>& c) { c.Show(std::string(placement)); }));
    factory->AddLabel("Callback API:");
    factory->AddButton("Prepare()", Action(log, "Called: .Prepare(OnPrepare," + quoted + ");", [log, name](AdUnitController<T>& c) {
      c.Prepare([log, name](bool ready) { OnPrepare(log, name, ready); }, std::string(placement));
    }));
    factory->AddButton("Show()", Action(log, "Called: Show(OnShowResult," + quoted + ");", [log, name](AdUnitController<T>& c) {
      c.Show([log, name](std::shared_ptr<T> result) { OnShowResult(log, name, result); }, std::string(placement));
    }));
    if (nameString == "Banner") {
      factory->AddLabel("Hide:");
      factory->AddButton("Hide()", Action(log, "Called: Hide();", [](AdUnitController<T>& c) {
        if (auto* banner = dynamic_cast<IBannerController*>(&c)) banner->Hide();
      }));
      factory->AddButton("Destroy()", Action(log, "Called: Destroy()", [](AdUnitController<T>& c) {
        if (auto* banner = dynamic_cast<IBannerController*>(&c)) banner->Destroy();
      }));
    }
    factory->Add(logPanel->Root());
    statusPanel = AdUnitControllerStatus<T>::Create(factory, foldout, false);
    factory->Add(statusPanel->Content());
    return foldout;
  }

  const std::string& NameString() const { return nameString; }
  const std::shared_ptr<LogPanel>& LogPanelOf() const { return logPanel; }

  // "(t=<seconds with two decimals>s)".
  static std::string RealtimeSinceStartup() { return "(t=" + RealtimeStamp(2) + "s)"; }

 private:
  using Call = std::function<void(AdUnitController<T>&)>;

  // A button's action: the call is logged, then made on the controller found now.
  static std::function<void()> Action(std::weak_ptr<LogPanel> log, std::string logged, Call call) {
    return [log = std::move(log), logged = std::move(logged), call = std::move(call)] {
      const auto panel = log.lock();
      if (panel) panel->LogSent(logged);
      if (!CoreAcceptsActions()) {
        if (panel) panel->LogIncoming("The core is not running (stopped or re-initialising): not called");
        return;
      }
      const std::shared_ptr<AdUnitController<T>> controller = FindAdUnitController<T>();
      if (!controller) {
        if (panel) panel->LogIncoming("No controller: not called");
        return;
      }
      call(*controller);
    };
  }

  static void OnPrepare(const std::weak_ptr<LogPanel>& log, const std::string& name, bool ready) {
    if (const auto panel = log.lock()) {
      panel->LogIncoming(System::Format("PrepareResult Callback for {0} Ready : {1} {2}", name, ready, RealtimeSinceStartup()));
    }
  }

  static void OnShowResult(const std::weak_ptr<LogPanel>& log, const std::string& name, const std::shared_ptr<T>& result) {
    const auto panel = log.lock();
    if (!panel) return;
    const std::string text = result ? result->ToString() : std::string("none");
    if (const auto rewarded = std::dynamic_pointer_cast<IRewardedAdResult>(result)) {
      panel->LogIncoming(System::Format("ShowResult Callback: {0} WasRewarded:{1} Result: {2} {3}", name, rewarded->WasRewarded(),
                                        text, RealtimeSinceStartup()));
    } else {
      panel->LogIncoming(System::Format("ShowResult Callback for {0} Result: {1} {2}", name, text, RealtimeSinceStartup()));
    }
  }

  std::string nameString;
  std::shared_ptr<::Engine::UIElements::Foldout> foldout;
  std::shared_ptr<IElementFactory> factory;
  AdvertisementsFoldout* source = nullptr;
  std::shared_ptr<LogPanel> logPanel;
  std::shared_ptr<AdUnitControllerStatus<T>> statusPanel;
};

// Registers the tester of the format whose result contract is T (the definition
// "Velmarin.Advertisements.TesterGUI.TesterGUIAdUnitTester`1" must be registered first, in
// module `definitionModule`).
template <class T>
void RegisterAdUnitTester(System::TypeRegistrar& r, std::string_view definitionModule) {
  r.Constructed<TesterGUIAdUnitTester<T>>(System::Type::GenericDefinition(AdvertisementsFoldout::TesterDefinitionName, definitionModule))
      .template Implements<IVisualElement>();
}

}  // namespace Velmarin::Advertisements::TesterGUI
