/*
 * Counts frames in Update and refreshes the label every frame, although the shown rate changes
 * only when a counting window closes.
 */
#include "Game/UiKit/FpsCounter.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Format.h"

void FpsCounter::Start() { text = GetComponent<Engine::UI::Text>(); }

void FpsCounter::Update() {
  ++frameCount;
  timeElapsed += Engine::Time::DeltaTime();
  if (timeElapsed > 1.0f) {
    // The count is not divided by the elapsed time: 61 frames in 1.01 s show as 61.
    fps = frameCount;
    frameCount = 0;
    timeElapsed = 0.0f;
  }
  if (Engine::UI::Text* label = text.Get()) {
    label->SetText(System::Format("FPS: {0} / {1}", fps, Engine::Application::TargetFrameRate()));
  }
}
