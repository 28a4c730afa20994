#pragma once
// The engine component that owns the Tester GUI's layout document: one host per process, on
// a kept-alive scene object "TesterGUI" (or the one a scene already holds). The first show
// loads the layout ("TesterGUI_Layout") and the panel settings ("TesterGUI_PanelSettings",
// used as a copy named "TesterGUI" with the configured sorting order); a failed load is not
// retried. While the tool is shown the game's input event system is disabled and the
// engine's developer console hidden; Escape (the Android back button) closes the tool.
//
//   TesterGUIDocumentHandler::ShowStatic();     // shows, then the service attaches to the document
//   TesterGUIDocumentHandler::HideStatic();
//
// The host also relays the engine's immediate-mode GUI pass (`ImmediateDrawEvent`) and the
// application's quit (`ApplicationQuitEvent`). Main thread only.

#include <memory>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::TesterGUI {

// The loaded assets of the document.
class AssetCollection {
 public:
  ::Engine::Ref<::Engine::UIElements::UIDocument> doc;
  std::shared_ptr<::Engine::UIElements::VisualTreeAsset> visualTreeAsset;
  std::shared_ptr<::Engine::UIElements::PanelSettings> panelSettings;

  // Gives the document the layout asset and the panel settings.
  void ApplyCollection();
};

class TesterGUIDocumentHandler : public ::Engine::ScriptBehaviour {
 public:
  static constexpr std::string_view TesterGUISceneObjectName = "TesterGUI";

  // The host, found in the loaded scenes or created on a new kept-alive object.
  static TesterGUIDocumentHandler& Instance();
  // Whether a host exists (without creating one).
  static bool HasInstance();
  static void ShowStatic();
  static void HideStatic();
  // True while the document is shown.
  static bool IsVisibleStatic() { return isVisible_; }
  // Forgets the host and the remembered event system (tests; the engine's reset).
  static void ResetForTests();

  ::Engine::UIElements::UIDocument* Doc() const;
  bool ShowUIDocument();
  void HideUIDocument();
  bool IsShowing() const { return isShowing_; }

  // Run on every immediate-mode GUI pass; the frame-time graph draws through it.
  System::Event<> ImmediateDrawEvent;
  // Run when the application quits.
  System::Event<> ApplicationQuitEvent;
  // Editor setting: show the document when the component starts.
  bool showOnStart = false;

  static void VisitFields(System::FieldList<TesterGUIDocumentHandler>& f) {
    f.Public("showOnStart", &TesterGUIDocumentHandler::showOnStart);
  }

 protected:
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  bool CheckDocument();
  void SetEventActve(bool active);

  static inline ::Engine::Ref<TesterGUIDocumentHandler> instance_;
  static inline bool isVisible_ = false;
  static inline ::Engine::Ref<::Engine::UI::EventSystem> eventSystem_;

  bool wasChecked_ = false;
  std::unique_ptr<AssetCollection> collection_;
  bool isShowing_ = false;
  bool isDocumentValid_ = false;
  bool developerConsoleWasVisible_ = false;
};

}  // namespace Velmarin::TesterGUI
