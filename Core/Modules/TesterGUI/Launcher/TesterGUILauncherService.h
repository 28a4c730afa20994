#pragma once
// Opens the Tester GUI with a hidden gesture: one continuous drag (the first touch on a
// mobile platform, the left mouse button elsewhere) that passes the screen's corners in the
// configured order. Watches the input on every frame of the frame host from core success
// on, unless the sequence is shorter than three corners or the tool is disabled.
//
// Corner zones: with a = `cornerSize` and the screen's W x H pixels (origin bottom left),
// top left is x <= a*W and y >= (1-a)*H, and so on; they are computed again after each
// change of the screen's orientation. Progress lives within one drag: a new press or a
// wrong corner starts over; the middle of the screen keeps it. Main thread only.

#include <cstdint>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/TesterGUI/Launcher/LauncherConfiguration.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::TesterGUI::Launcher {

class TesterGUILauncherService : public CoreService {
 public:
  TesterGUILauncherService();
  ~TesterGUILauncherService() override;

  void ShowTesterGUI();
  void HideTesterGUI();
  void ToggleTesterGUI();

  // The zone of a screen position (bounds included).
  ScreenCorner ZoneOf(::Engine::Vector2 position) const;
  // One tracked position (what a frame's input hands on).
  void TrackPosition(::Engine::Vector2 position);
  void ResetTracking();

  std::int32_t CurrentSequenceIndex() const { return currentSequenceIndex_; }
  ScreenCorner NextCorner() const { return nextCorner_; }
  ScreenCorner LastCorner() const { return lastCorner_; }
  bool IsWatching() const { return updateToken_ != 0; }

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  void OnCoreInitialized();
  void OnUpdate();
  void ComputeZones();

  LauncherConfiguration configuration_;
  bool configured_ = false;
  ::Engine::ScreenOrientation orientation_ = ::Engine::ScreenOrientation::Unknown;
  bool zonesPending_ = false;
  ::Engine::Vector2 vTopLeft_, vBottomLeft_, vTopRight_, vBottomRight_;
  std::int32_t currentSequenceIndex_ = 0;
  ScreenCorner nextCorner_ = ScreenCorner::None;
  ScreenCorner lastCorner_ = ScreenCorner::None;
  System::EventToken coreSucceededToken_ = 0;
  System::EventToken updateToken_ = 0;
};

}  // namespace Velmarin::TesterGUI::Launcher
