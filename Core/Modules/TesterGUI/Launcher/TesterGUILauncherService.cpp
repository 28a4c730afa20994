/*
 * Follows a drag across the screen's corners and shows the Tester GUI once the configured sequence
 * is complete. Initialize waits for core success if needed; OnCoreInitialized then copies the
 * configuration and subscribes OnUpdate to the frame host. On each frame OnUpdate turns mouse or
 * touch input into a position, TrackPosition asks ZoneOf for its corner, and the match advances or
 * resets the progress. That progress is the index, the next corner expected and the last corner
 * seen, which ResetTracking sets back together.
 */
#include "Core/Modules/TesterGUI/Launcher/TesterGUILauncherService.h"

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Configuration/TesterGUIConfigNode.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIService.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Input/Input.h"

namespace Velmarin::TesterGUI::Launcher {

using Configuration::TesterGUIConfigNode;

TesterGUILauncherService::TesterGUILauncherService() = default;

TesterGUILauncherService::~TesterGUILauncherService() {
  // The handler captures `this`, so a subscription left behind would call into a destroyed object.
  if (coreSucceededToken_) Core::InitializationSucceeded.Remove(coreSucceededToken_);
}

void TesterGUILauncherService::Initialize() {
  if (Core::IsInitialized()) {
    // Core is already up, so the success event may have passed; the setup runs at once instead.
    // The token test in the other branch keeps a repeated call from subscribing twice.
    OnCoreInitialized();
  } else if (!coreSucceededToken_) {
    coreSucceededToken_ = Core::InitializationSucceeded.Add([this] { OnCoreInitialized(); });
  }
}

void TesterGUILauncherService::OnCoreInitialized() {
  if (coreSucceededToken_) {
    Core::InitializationSucceeded.Remove(coreSucceededToken_);
    coreSucceededToken_ = 0;
  }
  std::shared_ptr<TesterGUIConfigNode> node;
  if (const auto& config = Core::Config()) node = config->GetConfigNode<TesterGUIConfigNode>(TesterGUIConfigNode::ConfigKey);
  // A default node stands in for a missing one, so the reads below need no null check.
  if (!node) node = std::make_shared<TesterGUIConfigNode>();
  configuration_ = node->launcherConfiguration;
  configured_ = true;
  if (configuration_.sequence.size() < 3) {
    Log::InfoFormat("[{0}] Not starting, sequence too short", std::string("TesterGUILauncherService"));
    return;
  }
  if (!node->generalConfiguration.disableTesterGUI) {
    // The token test keeps a second run from adding another handler, which would track every frame
    // twice.
    if (const auto host = Core::GetService<Engine::IBehaviourHostService>(); host && !updateToken_) {
      updateToken_ = host->Update().Add([this] { OnUpdate(); });
    }
  }
  nextCorner_ = configuration_.sequence.front();
}

void TesterGUILauncherService::Deinitialize() {
  if (!updateToken_) return;
  if (const auto host = Core::GetService<Engine::IBehaviourHostService>()) host->Update().Remove(updateToken_);
  // Cleared even when the host is already gone, so IsWatching() turns false in either case.
  updateToken_ = 0;
}

void TesterGUILauncherService::ShowTesterGUI() {
  if (const auto gui = Core::GetService<ITesterGUIService>()) gui->Show();
}

void TesterGUILauncherService::HideTesterGUI() {
  if (const auto gui = Core::GetService<ITesterGUIService>()) gui->Hide();
}

void TesterGUILauncherService::ToggleTesterGUI() {
  // Asks the document handler and keeps no flag of its own, so it also follows a GUI that was
  // shown or hidden by other means.
  if (TesterGUIDocumentHandler::IsVisibleStatic()) {
    HideTesterGUI();
  } else {
    ShowTesterGUI();
  }
}

// Stores the inner corner point of each zone. With a = 0.2 on a 1000 x 2000 screen, top left is x
// <= 200 and y >= 1600, and bottom right is x >= 800 and y <= 400.
void TesterGUILauncherService::ComputeZones() {
  const float a = configuration_.cornerSize;
  const auto w = static_cast<float>(::Engine::Screen::Width());
  const auto h = static_cast<float>(::Engine::Screen::Height());
  vTopLeft_ = {a * w, (1.0f - a) * h};
  vBottomLeft_ = {a * w, a * h};
  vTopRight_ = {(1.0f - a) * w, (1.0f - a) * h};
  vBottomRight_ = {(1.0f - a) * w, a * h};
}

// The order of the tests matters where zones meet or overlap, which takes a `cornerSize` of 0.5 or
// more: top left then wins, followed by bottom left and top right.
ScreenCorner TesterGUILauncherService::ZoneOf(::Engine::Vector2 p) const {
  if (p.x <= vTopLeft_.x && p.y >= vTopLeft_.y) return ScreenCorner::TopLeft;
  if (p.x <= vBottomLeft_.x && p.y <= vBottomLeft_.y) return ScreenCorner::BottomLeft;
  if (p.x >= vTopRight_.x && p.y >= vTopRight_.y) return ScreenCorner::TopRight;
  if (p.x >= vBottomRight_.x && p.y <= vBottomRight_.y) return ScreenCorner::BottomRight;
  return ScreenCorner::None;
}

void TesterGUILauncherService::OnUpdate() {
  // The zones of a new orientation are computed one step after it is seen; positions of the
  // frames in between would be judged by the former screen's zones, so they are not tracked.
  if (zonesPending_) {
    zonesPending_ = false;
    // Read again together with the size, so the check below does not schedule another round for a
    // turn the new zones already include.
    orientation_ = ::Engine::Screen::Orientation();
    ComputeZones();
  }
  // `orientation_` starts as Unknown, so the first frame that reports another value also schedules
  // the first computation of the zones.
  if (::Engine::Screen::Orientation() != orientation_) {
    orientation_ = ::Engine::Screen::Orientation();
    zonesPending_ = true;
  }
  ::Engine::Vector2 position;
  if (::Engine::Application::IsEditor() || !::Engine::Application::IsMobilePlatform()) {
    // The frame of the press only resets; tracking begins with the next frame while the button is
    // held.
    if (::Engine::Input::GetMouseButtonDown(0)) {
      ResetTracking();
      return;
    }
    if (!::Engine::Input::GetMouseButton(0)) return;
    const ::Engine::Vector3 mouse = ::Engine::Input::MousePosition();
    position = {mouse.x, mouse.y};
  } else {
    if (::Engine::Input::TouchCount() == 0) return;
    const ::Engine::Touch touch = ::Engine::Input::GetTouch(0);
    if (touch.phase == ::Engine::TouchPhase::Began) {
      ResetTracking();
      return;
    }
    if (touch.phase != ::Engine::TouchPhase::Moved) return;
    position = touch.position;
  }
  // Tested after the press handling, so a press during the skipped frame still starts a new drag.
  if (zonesPending_) return;
  TrackPosition(position);
}

void TesterGUILauncherService::TrackPosition(::Engine::Vector2 position) {
  const ScreenCorner c = ZoneOf(position);
  const auto& sequence = configuration_.sequence;
  // A corner counts once however many frames the drag stays in it. A sequence that names one
  // corner twice in a row needs a pass through the middle in between, which sets `lastCorner_` to
  // None.
  if (sequence.empty() || currentSequenceIndex_ >= static_cast<std::int32_t>(sequence.size()) || c == lastCorner_) return;
  lastCorner_ = c;
  // For a sequence of top left, top right, bottom right, reaching them in turn moves the index 0,
  // 1, 2, 3; at 3 the GUI is shown and the progress cleared.
  if (c == nextCorner_) {
    ++currentSequenceIndex_;
    if (currentSequenceIndex_ < static_cast<std::int32_t>(sequence.size())) {
      nextCorner_ = sequence[static_cast<std::size_t>(currentSequenceIndex_)];
      return;
    }
    ShowTesterGUI();
    ResetTracking();
    return;
  }
  if (c == ScreenCorner::None) return;
  // The reset also clears `lastCorner_`, so if the wrong corner is the sequence's first one, the
  // next position inside it counts as step one.
  ResetTracking();
}

void TesterGUILauncherService::ResetTracking() {
  currentSequenceIndex_ = 0;
  nextCorner_ = configuration_.sequence.empty() ? ScreenCorner::None : configuration_.sequence.front();
  lastCorner_ = ScreenCorner::None;
}

}  // namespace Velmarin::TesterGUI::Launcher
