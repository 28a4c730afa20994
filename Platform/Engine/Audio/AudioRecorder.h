#pragma once
// The engine's recording of audio: every play, one-shot, stop, pause and resume of every
// audio source, in the order they happened, with the settings in force. A real engine would
// have played these sounds; tests and the debug tool read them here.
//
// The recording is cleared by `Clear()` and by the engine's reset. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Engine/Object.h"

namespace Engine {

enum class AudioEventKind : std::int32_t { Play = 0, PlayOneShot = 1, Stop = 2, Pause = 3, UnPause = 4 };

struct AudioEvent {
  AudioEventKind kind;
  std::int32_t frame;  // Time::FrameCount()
  double time;         // unscaled time (audio does not follow the time scale)
  std::string clip;    // the clip's name ("" without a clip)
  std::string object;  // the source's object name
  float volume;        // a one-shot: the source volume times its volume scale
  float pitch;
  bool loop;
  bool mute;
  ObjectRef source;
};

class AudioRecorder {
 public:
  static const std::vector<AudioEvent>& Events();
  // The clip names of the plays and one-shots, in order.
  static std::vector<std::string> PlayedClips();
  static void Clear();

  // Called by audio sources.
  static void Record(AudioEvent event);
};

}  // namespace Engine
