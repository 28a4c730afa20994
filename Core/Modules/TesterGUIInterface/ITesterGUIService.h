#pragma once
// The Tester GUI's service contract: the on-device debug tool is shown, hidden and built
// into the shown layout document through it, and it forwards the frame-time counter's
// operations. Implemented by TesterGUIService only.
//
//   if (auto gui = Core::GetService<Velmarin::TesterGUI::ITesterGUIService>()) gui->Show();
//   gui->OnVisibilityChanged().Add([](bool visible) { ... });   // true after an attach, false after a hide
//
// Main thread only.

#include <string>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Runtime/Event.h"

namespace Engine::UIElements {
class UIDocument;
}

namespace Velmarin::TesterGUI {

class ITesterGUIService : public virtual ICoreService {
 public:
  ~ITesterGUIService() override = default;

  // Builds the tool inside the shown layout document.
  virtual void AttachToDocument(::Engine::UIElements::UIDocument& uiDocument) = 0;
  virtual void Show() = 0;
  // Hides the tool and stores the hidden state.
  virtual void Hide() = 0;
  // Raised with true after the tool was attached, with false after it was hidden; listeners
  // add their handlers to it.
  virtual System::Event<bool>& OnVisibilityChanged() = 0;
  virtual bool IsVisible() const = 0;
  virtual void ShowFPSCounter() = 0;
  virtual void HideFPSCounter() = 0;
  virtual void PlaceFPSMarker(const std::string& description) = 0;
  // The frame-time graph's place, in screen fractions (0 to 1).
  virtual void SetFPSPosition(::Engine::Rect normalizedRect) = 0;
};

}  // namespace Velmarin::TesterGUI
