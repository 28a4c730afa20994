/*
 * Feeds one frame time per update into a ring buffer and lets the graph displayer read the same
 * buffer. Sampling and showing are separate: sampling begins at start-up or at the first show,
 * depending on the settings, and hiding the graph does not stop it. Each event subscription is
 * remembered by a token, where 0 means not subscribed.
 */
#include "Core/Modules/TesterGUI/FpsCounter/FpsCounterService.h"

#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Platform/Engine/Time.h"

namespace Velmarin::TesterGUI::FpsCounter {

FpsCounterService::FpsCounterService() = default;

FpsCounterService::~FpsCounterService() {
  if (drawToken_ && TesterGUIDocumentHandler::HasInstance()) TesterGUIDocumentHandler::Instance().ImmediateDrawEvent.Remove(drawToken_);
}

void FpsCounterService::Initialize() {
  const auto gui = Core::GetService<ITesterGUIService>();
  if (auto* service = dynamic_cast<TesterGUIService*>(gui.get())) settings_ = service->ConfigNode().fpsCounterSettings;
  // Uses the same minimum as the displayer's texture width, so each column has exactly one slot in
  // the buffer.
  samples_ = std::make_shared<FrameTimeBuffer>(std::max(settings_.sampleCount, FpsGraphDisplayer::MinSampleCount));
  displayer_ = std::make_unique<FpsGraphDisplayer>(settings_, samples_);
  if (settings_.captureInTheBackground) {
    StartMeasurements();
  } else if (gui && !visibilityToken_) {
    // Without background capture, sampling waits until the tool is first shown. Later shows are
    // harmless because `StartMeasurements` returns when already running.
    visibilityToken_ = gui->OnVisibilityChanged().Add([this](bool visible) {
      if (visible) StartMeasurements();
    });
  }
}

void FpsCounterService::Deinitialize() {
  StopMeasurements();
  if (visibilityToken_) {
    if (const auto gui = Core::GetService<ITesterGUIService>()) gui->OnVisibilityChanged().Remove(visibilityToken_);
    visibilityToken_ = 0;
  }
}

void FpsCounterService::SetVisbile(bool visible) {
  if (isVisible_ == visible || !displayer_) return;
  if (visible) {
    // The stored edges are read on each show, so they replace a rectangle given to
    // `SetNormalizedRect` while the graph was hidden.
    displayer_->SetXStart(Configuration::FloatParam("fpsXStart", 0.02f).Value());
    displayer_->SetXEnd(Configuration::FloatParam("fpsXEnd", 0.98f).Value());
    displayer_->SetYStart(Configuration::FloatParam("fpsYStart", 0.86f).Value());
    displayer_->SetYEnd(Configuration::FloatParam("fpsYEnd", 0.95f).Value());
  }
  isVisible_ = visible;
  if (visible) {
    if (!drawToken_ && TesterGUIDocumentHandler::HasInstance()) {
      drawToken_ = TesterGUIDocumentHandler::Instance().ImmediateDrawEvent.Add([this] {
        if (displayer_) displayer_->DrawImmediate();
      });
    }
    StartMeasurements();
  } else if (drawToken_) {
    // The document handler may already be gone; the token is cleared either way so that the next
    // show subscribes again.
    if (TesterGUIDocumentHandler::HasInstance()) TesterGUIDocumentHandler::Instance().ImmediateDrawEvent.Remove(drawToken_);
    drawToken_ = 0;
  }
}

void FpsCounterService::PlaceFPSMarker(const std::string&) {
  // A marker takes a slot in the ring just like a frame, pushing out the oldest sample once the
  // buffer is full. The description is not stored.
  if (samples_) samples_->Add(FpsGraphDisplayer::specialMarkerValue);
}

void FpsCounterService::SetNormalizedRect(::Engine::Rect normalizedRect) {
  if (displayer_) displayer_->SetRect(normalizedRect, true);
}

void FpsCounterService::StartMeasurements() {
  if (isMeasuring_) return;
  const auto host = Core::GetService<Engine::IBehaviourHostService>();
  // Leaves `isMeasuring_` false when there is no host, so a later call can try again.
  if (!host) return;
  isMeasuring_ = true;
  updateToken_ = host->Update().Add([this] { OnUpdate(); });
  redrawToken_ = host->Update().Add([this] { RedrawTextureIfVisible(); });
}

void FpsCounterService::StopMeasurements() {
  if (!isMeasuring_) return;
  isMeasuring_ = false;
  if (const auto host = Core::GetService<Engine::IBehaviourHostService>()) {
    host->Update().Remove(updateToken_);
    host->Update().Remove(redrawToken_);
  }
  updateToken_ = redrawToken_ = 0;
}

void FpsCounterService::CaptureSample() {
  if (samples_) samples_->Add(::Engine::Time::UnscaledDeltaTime());
}

void FpsCounterService::RedrawTextureIfVisible() {
  // Called on every update; the displayer itself limits how often it repaints.
  if (isVisible_ && displayer_) displayer_->RedrawTexture();
}

}  // namespace Velmarin::TesterGUI::FpsCounter
