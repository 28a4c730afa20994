#pragma once
// The two sub-panels of a format's section on the advertisements test page, over the
// format's result contract T (IRewardedAdResult, IInterstitialAdResult, ...):
//
// - `AdUnitControllerLogFoldout<T>`: the section "Logs (N)" that lists, with time stamps,
//   every call the page made ("→ ...") and every controller event and callback that came
//   back ("← ..."). Each new line restarts a short fade of the section from opacity 1 down to
//   its resting 0.7; the title counts every line since creation ("Clear" empties the list,
//   not the count). While the format's section is closed nothing is logged.
// - `AdUnitControllerStatus<T>`: the section "Status <unit>" that lists the controller's
//   providers, each with its own "Prepare" / "Show" buttons (placement "testergui", straight
//   to the provider, bypassing the controller and its selector) and a live state line, and a
//   live line for the controller naming its current provider; the lines refresh every 100 ms
//   while the section is open.
//
// Both are made with `Create` (shared: the toolkit's callbacks hold them weakly) and live as
// long as the page's panel that made them. Their subscriptions to the controller leave with
// them. They hold the controller and providers weakly: after a re-initialisation of the
// core the old ones are gone and the panels stop acting on them.
//
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUIInterface/IElementFactory.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UIElements/Widgets.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Advertisements::TesterGUI {

// ---- Texts shared by the panels (AdUnitTesterPanels.cpp)

// The unit's name on the page: the value of the contract's AdUnitNameAttribute, else the
// contract's short type name.
std::string AdUnitDisplayName(const System::Type& resultContract);
// The short name of a result contract: its name without "Result" and "Ad", then without a
// leading "I" (IRewardedAdResult gives "Rewarded", IAppOpenAdResult "AppOpen").
std::string AdUnitShortName(const System::Type& resultContract);
// A provider's class name without "Provider" and without the unit's short name
// (LevelPlayRewardedProvider gives "LevelPlay").
std::string ProviderDisplayName(const std::string& providerClassName, const std::string& adUnitName);
// The engine's real time since start-up in seconds with `decimals` decimals.
std::string RealtimeStamp(int decimals);
// Whether the core is started and not stopping: page actions on services wait for it.
bool CoreAcceptsActions();
// The controller of the format T when it is an AdUnitController<T>; null without the ads
// service or such a controller.
template <class T>
std::shared_ptr<AdUnitController<T>> FindAdUnitController() {
  const auto service = Core::GetService<IAdvertisementsService>();
  if (!service) return nullptr;
  return std::dynamic_pointer_cast<AdUnitController<T>>(service->template GetAdUnitController<T>());
}

// Turns `flag` of the panel on now; from then on it follows each change of the open state
// of `foldout` (while the panel lives).
template <class Panel>
void FollowOpenState(::Engine::UIElements::Foldout& foldout, std::weak_ptr<Panel> panel, bool Panel::*flag) {
  foldout.RegisterValueChangedCallback([panel, flag](const ::Engine::UIElements::ChangeEvent<bool>& change) {
    if (const auto self = panel.lock()) (*self).*flag = change.newValue;
  });
  if (const auto self = panel.lock()) (*self).*flag = true;
}

// ---- The log section

template <class T>
class AdUnitControllerLogFoldout : public std::enable_shared_from_this<AdUnitControllerLogFoldout<T>> {
 public:
  using IElementFactory = ::Velmarin::TesterGUI::IElementFactory;
  using FoldoutPtr = IElementFactory::FoldoutPtr;

  static constexpr const char* LeftArrow = "← ";
  static constexpr const char* RightArrow = "→ ";
  static constexpr const char* headerFormat = "Logs ({0})";
  static constexpr float MinimumLogOpacity = 0.7f;
  static constexpr float LogFadeSpeed = 0.6f;

  // Built, not appended: the owner appends `Root()`.
  static std::shared_ptr<AdUnitControllerLogFoldout> Create(IElementFactory& fact, const FoldoutPtr& parent, bool startOpen) {
    std::shared_ptr<AdUnitControllerLogFoldout> panel(new AdUnitControllerLogFoldout());
    panel->Build(fact, parent, startOpen);
    return panel;
  }
  AdUnitControllerLogFoldout(const AdUnitControllerLogFoldout&) = delete;
  AdUnitControllerLogFoldout& operator=(const AdUnitControllerLogFoldout&) = delete;
  ~AdUnitControllerLogFoldout() {
    if (const auto controller = controller_.lock()) {
      for (const auto& [event, token] : subscriptions_) event->Remove(token);
      if (finishedToken_) controller->Finished().Remove(*finishedToken_);
    }
  }

  void LogSent(const std::string& message) { Log(RightArrow + message); }
  void LogIncoming(const std::string& message) { Log(LeftArrow + message); }

  void Log(const std::string& message) {
    if (!update) return;
    ++logCount;
    try {
      auto row = std::make_shared<::Engine::UIElements::VisualElement>();
      row->style.flexDirection = ::Engine::UIElements::FlexDirection::Row;
      row->style.marginLeft = -10.0f;
      row->style.marginTop = -5.0f;
      const auto stamp = factory->GetLabel(RealtimeSinceStartup());
      stamp->style.fontSize = 9.0f;
      stamp->style.width = 40.0f;
      row->Add(stamp);
      row->Add(factory->GetLabel(message));
      root->Add(row);
    } catch (...) {
      // A line that cannot be built is left out; the count and the fade go on.
    }
    root->text = System::Format(headerFormat, logCount);
    if (cts) *cts = true;
    cts = std::make_shared<bool>(false);
    Fade(cts);
  }

  // Removes every line; the count stays. The first call puts the "Clear" button on the
  // section's header.
  void Clear() {
    root->Clear();
    if (clearButton) return;
    const std::weak_ptr<AdUnitControllerLogFoldout> weak = this->weak_from_this();
    clearButton = factory->GetButton("Clear", [weak] {
      if (const auto self = weak.lock()) self->Clear();
    });
    clearButton->style.height = 22.0f;
    root->header->Add(clearButton);
  }

  // `update` follows the open state of `foldout` from now on; on right after attaching.
  void AttachToFoldoutWIthUpdates(const FoldoutPtr& foldout) {
    FollowOpenState(*foldout, this->weak_from_this(), &AdUnitControllerLogFoldout::update);
  }

  const FoldoutPtr& Root() const { return root; }
  int LogCount() const { return logCount; }
  bool Updating() const { return update; }

  static std::string RealtimeSinceStartup() { return RealtimeStamp(3) + "s"; }

 private:
  AdUnitControllerLogFoldout() = default;

  void Build(IElementFactory& fact, const FoldoutPtr& parent, bool startOpen) {
    if (parent) AttachToFoldoutWIthUpdates(parent);
    root = fact.GetSubFoldout(System::Format(headerFormat, 0));
    root->SetValueWithoutNotify(startOpen);
    factory = fact.GetFactory(root);
    root->style.opacity = MinimumLogOpacity;
    Clear();
    cts = std::make_shared<bool>(false);
    Subscribe();
  }

  void Subscribe() {
    const std::shared_ptr<IAdUnitController<T>> controller = FindController();
    if (!controller) return;
    controller_ = controller;
    const std::weak_ptr<AdUnitControllerLogFoldout> weak = this->weak_from_this();
    const auto on = [&](System::Event<>& event, const char* text) {
      subscriptions_.emplace_back(&event, event.Add([weak, text] {
        if (const auto self = weak.lock()) self->LogIncoming(text);
      }));
    };
    on(controller->Ready(), "Ready event");
    on(controller->Showing(), "Showing event");
    on(controller->WillShow(), "WillShow event");
    on(controller->ShowFailed(), "ShowFailed event");
    on(controller->PrepareFailed(), "PrepareFailed event");
    finishedToken_ = controller->Finished().Add([weak](std::shared_ptr<T> result) {
      if (const auto self = weak.lock()) self->LogIncoming(FinishedLine(result));
    });
  }

  static std::shared_ptr<IAdUnitController<T>> FindController() {
    const auto service = Core::GetService<IAdvertisementsService>();
    return service ? service->template GetAdUnitController<T>() : nullptr;
  }

  static std::string FinishedLine(const std::shared_ptr<T>& result) {
    if (!result) return "Finished without a result";
    const System::Type* provider = result->ProviderType();
    const std::string providerName = provider ? std::string(provider->Name()) : std::string();
    if (const auto rewarded = std::dynamic_pointer_cast<IRewardedAdResult>(result)) {
      return System::Format("Finished Success:{0} Rewarded:{1} Clicked:{2} \n{3}", result->WasSuccess(),
                            rewarded->WasRewarded(), result->WasClicked(), providerName);
    }
    return System::Format("Finished Success:{0} Clicked:{1}  \n{2}", result->WasSuccess(), result->WasClicked(), providerName);
  }

  // From opacity 1 down to the resting opacity, a step per panel update; ends at once when
  // logging is off and early when a newer line cancels it.
  void Fade(const std::shared_ptr<bool>& cancelled) {
    if (!update) return;
    const std::weak_ptr<AdUnitControllerLogFoldout> weak = this->weak_from_this();
    const auto opacity = std::make_shared<float>(1.0f);
    root->schedule()
        .Execute([weak, cancelled, opacity] {
          const auto self = weak.lock();
          if (!self || *cancelled) return;
          self->root->style.opacity = *opacity;
          *opacity -= LogFadeSpeed * ::Engine::Time::DeltaTime();
        })
        ->Every(0)
        .Until([weak, cancelled, opacity] { return weak.expired() || *cancelled || *opacity <= MinimumLogOpacity; });
  }

  std::shared_ptr<IElementFactory> factory;
  FoldoutPtr root;
  int logCount = 0;
  std::shared_ptr<bool> cts;
  bool update = true;
  IElementFactory::ButtonPtr clearButton;

  std::weak_ptr<IAdUnitController<T>> controller_;
  std::vector<std::pair<System::Event<>*, System::EventToken>> subscriptions_;
  std::optional<System::EventToken> finishedToken_;
};

// ---- The status section

template <class T>
class AdUnitControllerStatus : public std::enable_shared_from_this<AdUnitControllerStatus<T>> {
 public:
  using IElementFactory = ::Velmarin::TesterGUI::IElementFactory;
  using FoldoutPtr = IElementFactory::FoldoutPtr;
  using LabelPtr = IElementFactory::LabelPtr;

  static constexpr int statusRefreshTime = 100;
  static constexpr float LabelOpacity = 0.7f;
  static constexpr ::Engine::Color SelectedProviderColor{0.6f, 0.3f, 0.7f, 0.8f};
  static constexpr const char* placement = "testergui";

  // Built, not appended: the owner appends `Content()`.
  static std::shared_ptr<AdUnitControllerStatus> Create(const std::shared_ptr<IElementFactory>& factory, const FoldoutPtr& parent,
                                                        bool startOpen) {
    std::shared_ptr<AdUnitControllerStatus> panel(new AdUnitControllerStatus());
    panel->Build(factory, parent, startOpen);
    return panel;
  }
  AdUnitControllerStatus(const AdUnitControllerStatus&) = delete;
  AdUnitControllerStatus& operator=(const AdUnitControllerStatus&) = delete;

  // `update` follows the open state of `foldout` from now on; on right after attaching.
  void AttachToFoldoutWIthUpdates(const FoldoutPtr& foldout) {
    FollowOpenState(*foldout, this->weak_from_this(), &AdUnitControllerStatus::update);
  }

  const FoldoutPtr& Content() const { return content; }
  const std::string& AdUnitName() const { return adUnitName; }

 private:
  AdUnitControllerStatus() = default;

  void Build(const std::shared_ptr<IElementFactory>& fact, const FoldoutPtr& parent, bool startOpen) {
    factory = fact;
    adUnitName = AdUnitShortName(System::Type::Of<T>());
    const std::shared_ptr<AdUnitController<T>> unit = FindAdUnitController<T>();
    controller = unit;
    content = factory->GetSubFoldout("Status " + adUnitName);
    content->SetValueWithoutNotify(startOpen);
    if (parent) AttachToFoldoutWIthUpdates(parent);
    if (!unit) return;
    const std::weak_ptr<AdUnitControllerStatus> weak = this->weak_from_this();
    for (const auto& provider : unit->Providers()) {
      if (!provider) continue;
      const std::string className(provider->GetType().Name());
      const auto name = factory->GetLabel(ProviderDisplayName(className, adUnitName));
      // The toolkit's margins are in pixels: the name keeps three quarters of the width
      // (a right margin of a quarter).
      name->style.widthPercent = 75.0f;
      name->style.marginLeft = -2.0f;
      name->style.opacity = LabelOpacity;
      providerStatusLabels[provider->GetType().FullName()] = name;

      const std::weak_ptr<IAdUnitProvider<T>> weakProvider = provider;
      auto row = std::make_shared<::Engine::UIElements::VisualElement>();
      row->style.flexDirection = ::Engine::UIElements::FlexDirection::Row;
      row->style.height = 20.0f;
      const auto prepare = factory->GetButton("Prepare", [weakProvider] {
        if (const auto p = weakProvider.lock(); p && CoreAcceptsActions()) p->Prepare(placement);
      });
      auto spacer = std::make_shared<::Engine::UIElements::VisualElement>();
      spacer->style.width = 5.0f;
      const auto show = factory->GetButton("Show", [weakProvider] {
        if (const auto p = weakProvider.lock(); p && CoreAcceptsActions()) p->Show(placement);
      });
      for (const auto& button : {prepare, show}) {
        button->style.widthPercent = 47.0f;
        button->style.height = 20.0f;
      }
      row->Add(prepare);
      row->Add(spacer);
      row->Add(show);

      const auto status = factory->GetLabel("Status: ");
      status->style.paddingBottom = 30.0f;
      content->Add(name);
      content->Add(row);
      content->Add(status);
      const std::weak_ptr<::Engine::UIElements::Label> weakStatus = status;
      status->schedule()
          .Execute([weak, weakProvider, weakStatus] {
            const auto self = weak.lock();
            if (self) self->RefreshProvider(weakProvider.lock(), weakStatus.lock());
          })
          ->Every(statusRefreshTime);
    }
    const auto caption = factory->GetLabel("Controller status:");
    caption->style.opacity = LabelOpacity;
    const auto line = factory->GetLabel("Controller status:");
    content->Add(caption);
    content->Add(line);
    const std::weak_ptr<::Engine::UIElements::Label> weakLine = line;
    line->schedule()
        .Execute([weak, weakLine] {
          const auto self = weak.lock();
          if (self) self->RefreshController(weakLine.lock());
        })
        ->Every(statusRefreshTime);
  }

  void RefreshController(const LabelPtr& line) {
    if (!line || !content->value() || !update) return;
    for (auto& [name, label] : providerStatusLabels) label->style.backgroundColor = ::Engine::Color(1.0f, 0.0f, 0.0f, 0.0f);
    const std::shared_ptr<AdUnitController<T>> unit = controller.lock();
    if (!unit) {
      // The core was re-initialised: this controller is gone (the next show of the tool
      // builds the page over the new one).
      line->text = "No controller";
      return;
    }
    if (const auto current = unit->CurrentProvider()) {
      line->text = "Active provider: [" + ProviderDisplayName(std::string(current->GetType().Name()), adUnitName) + "]" +
                   System::Format("\n[Ready:{0}] [State:{1}]", unit->IsReady(), unit->State());
      if (const auto found = providerStatusLabels.find(current->GetType().FullName()); found != providerStatusLabels.end()) {
        found->second->style.backgroundColor = SelectedProviderColor;
      }
    } else {
      line->text = System::Format("No active provider: [Null] [State:{0}]", unit->State());
    }
  }

  void RefreshProvider(const std::shared_ptr<IAdUnitProvider<T>>& provider, const LabelPtr& status) {
    if (!provider || !status || !content->value()) return;
    status->text = System::Format("   Status: [{0}]\n   [Ready:{1}]", provider->State(), provider->IsReady());
  }

  FoldoutPtr content;
  std::shared_ptr<IElementFactory> factory;
  std::string adUnitName;
  std::map<std::string, LabelPtr> providerStatusLabels;
  std::weak_ptr<AdUnitController<T>> controller;
  bool update = true;
};

}  // namespace Velmarin::Advertisements::TesterGUI
