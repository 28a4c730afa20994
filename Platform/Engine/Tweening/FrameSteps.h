#pragma once
// Internal: the per-frame steps of the engine's presentation stand-ins (input, UI events,
// tweens, animators) and their reset, in one fixed order whatever is used first.
//
// The steps hang on the player's frame hooks:
//   Input stage:          InputSample (touches, mouse), then UiEvents (pointer events);
//   AfterRoutines stage:  Tweens, then Animators.
// Each stand-in calls `Use` from its entry points: the first call registers the two frame
// hooks. `Player::Reset()` drops every frame hook; the next `Use` or `Refresh` notices that
// the hooks are gone, calls the reset function of every step registered so far (each stand-in
// forgets its state: queued input, tweens, animators, recordings) and registers the hooks
// again. So state never outlives an engine reset, and nothing depends on first use.
//
// Main thread only. Steps that throw are reported on the console; the other steps run.

#include <cstdint>

namespace Engine::Detail {

enum class FrameStep : std::int32_t { InputSample = 0, UiEvents, Tweens, Animators, AudioRecording, Count };

class FrameSteps {
 public:
  // Registers the step's per-frame work (`run`, may be null) and its reset (may be null).
  static void Use(FrameStep step, void (*run)(), void (*reset)());
  // The reset check alone: forgets every stand-in's state if the engine was reset since.
  static void Refresh();
};

}  // namespace Engine::Detail
