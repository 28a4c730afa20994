/*
 * Keeps one process-wide list of audio events, appended to by Record and read back whole or as
 * clip names. Each access first registers the clearing function with the engine's frame steps,
 * then touches the list.
 */
#include "Platform/Engine/Audio/AudioRecorder.h"

#include "Platform/Engine/Tweening/FrameSteps.h"

namespace Engine {

namespace {

std::vector<AudioEvent>& Recording() {
  // Allocated once and never deleted, so the list stays valid during static destruction.
  static auto* events = new std::vector<AudioEvent>;
  return *events;
}

void ResetRecording() { Recording().clear(); }

void Refresh() { Detail::FrameSteps::Use(Detail::FrameStep::AudioRecording, nullptr, &ResetRecording); }

}  // namespace

const std::vector<AudioEvent>& AudioRecorder::Events() {
  Refresh();
  return Recording();
}

std::vector<std::string> AudioRecorder::PlayedClips() {
  std::vector<std::string> out;
  for (const AudioEvent& e : Events())
    if (e.kind == AudioEventKind::Play || e.kind == AudioEventKind::PlayOneShot) out.push_back(e.clip);
  return out;
}

void AudioRecorder::Clear() {
  Refresh();
  Recording().clear();
}

void AudioRecorder::Record(AudioEvent event) {
  Refresh();
  Recording().push_back(std::move(event));
}

}  // namespace Engine
