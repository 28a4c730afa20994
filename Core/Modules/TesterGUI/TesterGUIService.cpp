/*
 * Runs the tool's life cycle between the core, the pages and the document host. Start creates the
 * console and waits for core success, which builds the pages and may show the tool. Show only asks
 * the document host to appear; the host calls back into AttachToDocument, and it is there that the
 * service becomes visible, stores that state and notifies listeners. Hiding goes through a static
 * function on a shared state block, because the core's stop handler may run when the service
 * itself is gone.
 */
#include "Core/Modules/TesterGUI/TesterGUIService.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/FpsCounter/IFpsCounter.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUI/Launcher/DocumentBinding.h"
#include "Core/Modules/TesterGUI/Output/StatusDisplayer.h"
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/PlayerPrefs.h"

namespace Velmarin::TesterGUI {

using Configuration::TesterGUIConfigNode;

namespace {

// The invariant culture's order of class names: letters compared without case first, then
// with it.
bool InvariantLess(std::string_view a, std::string_view b) {
  // The cast to unsigned char is required: std::tolower is undefined for negative values other
  // than EOF, and a plain char may be negative.
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                 [&](char x, char y) { return lower(x) < lower(y); });
  const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                    [&](char x, char y) { return lower(x) < lower(y); });
  // If neither name comes first without regard to case, they differ in case at most, and the plain
  // comparison decides. For example, "ConsoleFoldout" precedes "ConsoleLogReplayFoldout" because
  // 'f' sorts before 'l'.
  if (less || greater) return less;
  return a < b;
}

}  // namespace

TesterGUIService::TesterGUIService() = default;

TesterGUIService::~TesterGUIService() {
  // The handler captures this as a raw pointer, so a subscription still pending must be removed
  // before the object goes away.
  if (coreSucceededToken_) Core::InitializationSucceeded.Remove(coreSucceededToken_);
}

// Never null: a default node stands in when the configuration has none. Whichever node is found
// first is kept for the service's lifetime, so a configuration that arrives after the first call
// is not picked up.
TesterGUIConfigNode& TesterGUIService::ConfigNode() {
  if (!configNode_) {
    if (const auto& config = Core::Config()) {
      configNode_ = config->GetConfigNode<TesterGUIConfigNode>(TesterGUIConfigNode::ConfigKey);
    }
    if (!configNode_) configNode_ = std::make_shared<TesterGUIConfigNode>();
  }
  return *configNode_;
}

void TesterGUIService::InitializeService() {
  if (Core::IsInitialized()) {
    // The core is already up, so its success event may not come again; the handler is run
    // directly. Otherwise the token check keeps a repeated start from subscribing twice.
    OnCoreInitialized();
  } else if (!coreSucceededToken_) {
    coreSucceededToken_ = Core::InitializationSucceeded.Add([this] { OnCoreInitialized(); });
  }
  console_ = std::make_shared<Output::OutputPanel>(std::make_shared<Foldouts::ElementFactory>());
  console_->Setup(*this);
  if (!shared_->coreDeinitializedToken) {
    // Captures the shared state and not this, so the handler stays valid after the service is
    // released. It resets the token to 0, which lets a later start subscribe again, and passes
    // false so that the stored shown state survives the core's stop.
    shared_->coreDeinitializedToken = Core::Deinitialized.Add([state = shared_] {
      Core::Deinitialized.Remove(std::exchange(state->coreDeinitializedToken, 0));
      HideTool(*state, false);
    });
  }
  started_ = true;
}

void TesterGUIService::OnCoreInitialized() {
  // Drops the one-time subscription; the zero token lets a later start subscribe anew.
  if (coreSucceededToken_) {
    Core::InitializationSucceeded.Remove(coreSucceededToken_);
    coreSucceededToken_ = 0;
  }
  BuildFoldouts();
  pagesCreated_ = true;
  if (ConfigNode().ShouldShowOnStart()) Show();
}

void TesterGUIService::BuildFoldouts() {
  // Both lists are cleared and filled together, since the type at index i belongs to the page at
  // index i.
  toolFoldouts_.clear();
  toolFoldoutTypes_.clear();
  // Set before any page exists, so an attach that happens during the build does not begin a second
  // one.
  foldoutsBuilt_ = true;
  std::vector<const System::Type*> types;
  for (const System::Type* type : Utility::ReflectionUtility::GetInheritingTypes(System::Type::Of<ITesterGUIFoldout>())) {
    types.push_back(type);
  }
  std::stable_sort(types.begin(), types.end(),
                   [](const System::Type* a, const System::Type* b) { return InvariantLess(a->Name(), b->Name()); });
  const Configuration::FoldoutVisibility& visibility = ConfigNode().enabledStatusConfiguration;
  std::vector<std::string> hidden;
  for (const System::Type* type : types) {
    if (!visibility.ShouldDisplayFoldout(*type)) {
      hidden.emplace_back(type->Name());
      continue;
    }
    // Guards each page on its own: one that throws while being created or in OnInitialize is
    // logged and left out, and the rest still load. The two push_back calls come last, so a failed
    // page enters neither list and gets no OnDeinitialize call later.
    try {
      const std::shared_ptr<ITesterGUIFoldout> page = Utility::ReflectionUtility::CreateInstance(type).As<ITesterGUIFoldout>();
      if (!page) continue;
      if (auto* hooks = dynamic_cast<IStartOnTesterGUIServiceInitialize*>(page.get())) hooks->OnInitialize();
      toolFoldouts_.push_back(page);
      toolFoldoutTypes_.push_back(type);
    } catch (const std::exception& e) {
      Log::ErrorFormat("[{0}] Error while  creating foldout of type {1}: {2}.", std::string("TesterGUIService"),
                       type->FullName(), std::string(e.what()));
    }
  }
  if (!hidden.empty()) {
    std::string names;
    // The separator goes before every name but the first: two hidden classes A and B give "A,  B".
    for (std::size_t i = 0; i < hidden.size(); ++i) names += (i ? ",  " : "") + hidden[i];
    Log::InfoFormat("[TesterGUI] not displaying {0} foldouts ({1}) as they were disabled in ConfigNode.",
                    static_cast<std::int32_t>(hidden.size()), names);
  }
}

void TesterGUIService::Show() {
  // isVisible is not set here but in AttachToDocument, so a show that fails before the binding is
  // complete leaves the service hidden.
  if (shared_->isVisible) return;
  TesterGUIDocumentHandler::ShowStatic();
}

void TesterGUIService::AttachToDocument(::Engine::UIElements::UIDocument& uiDocument) {
  // Runs to its end within this call; an error ends it at its step and goes to the console,
  // not to the caller.
  try {
    statusDisplayHandler_ = std::make_shared<Output::StatusDisplayer>(uiDocument);
    if (!foldoutsBuilt_) BuildFoldouts();
    Launcher::DocumentBinding binding(uiDocument, *this);
    // Must precede the closing status message, because DisplayStatus drops messages while the tool
    // is not visible. Listeners called below also see IsVisible() as true.
    shared_->isVisible = true;
    ::Engine::PlayerPrefs::SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 1);
    ::Engine::PlayerPrefs::Save();
    shared_->onVisibilityChanged.Invoke(true);
    DisplayStatus(System::Format("TesterGUI started with {0} foldouts.", static_cast<std::int32_t>(toolFoldouts_.size())));
  } catch (const std::exception& e) {
    ::Engine::Debug::LogException(e);
  }
}

void TesterGUIService::Hide(bool savePreference) { HideTool(*shared_, savePreference); }

void TesterGUIService::HideTool(SharedState& state, bool savePreference) {
  if (!state.isVisible) return;
  if (savePreference) {
    ::Engine::PlayerPrefs::SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 0);
    ::Engine::PlayerPrefs::Save();
  }
  // Cleared before the document is hidden and listeners run, so a nested Hide call returns at the
  // check above and listeners see the tool as hidden.
  state.isVisible = false;
  TesterGUIDocumentHandler::HideStatic();
  state.onVisibilityChanged.Invoke(false);
}

void TesterGUIService::DisplayStatus(const std::string& message) {
  if (shared_->isVisible && statusDisplayHandler_) statusDisplayHandler_->DisplayStatus(message);
}

// The counter is looked up on each call because its module is optional; without the service, this
// and the other counter methods do nothing.
void TesterGUIService::ShowFPSCounter() {
  if (const auto counter = Core::GetService<FpsCounter::IFpsCounter>()) counter->SetVisbile(true);
}

void TesterGUIService::HideFPSCounter() {
  if (const auto counter = Core::GetService<FpsCounter::IFpsCounter>()) counter->SetVisbile(false);
}

void TesterGUIService::PlaceFPSMarker(const std::string&) {
  if (const auto counter = Core::GetService<FpsCounter::IFpsCounter>()) counter->PlaceFPSMarker();
}

void TesterGUIService::SetFPSPosition(::Engine::Rect normalizedRect) {
  if (const auto counter = Core::GetService<FpsCounter::IFpsCounter>()) counter->SetNormalizedRect(normalizedRect);
}

// Does not hide the tool; that is left to the handler for the core's Deinitialized event. The
// pages stay in the list until the next build clears it.
void TesterGUIService::DeinitializeService() {
  for (const auto& page : toolFoldouts_) {
    if (auto* hooks = dynamic_cast<IStartOnTesterGUIServiceInitialize*>(page.get())) hooks->OnDeinitialize();
  }
  if (console_) console_->Teardown();
  pagesCreated_ = false;
  started_ = false;
}

}  // namespace Velmarin::TesterGUI
