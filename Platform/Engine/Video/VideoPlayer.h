#pragma once
// The video player component: plays a local video file (its URL) into a render texture. Nothing
// is decoded or drawn; the player reads the clip's length from the file (the movie header of an
// MP4/QuickTime file: duration over time scale) and runs the clip on the engine's frame clock.
// Each time playback reaches the clip's end it raises `LoopPointReached`; a looping player
// starts over, another one stops. A file without a readable length does not play and raises
// nothing (playback errors are not reported as events, as on the device).
//
//   auto& player = host.AddComponent<Engine::VideoPlayer>();
//   player.renderMode = Engine::VideoRenderMode::RenderTexture;
//   player.targetTexture = texture;
//   player.LoopPointReached().Add(onEnd);
//   player.SetUrl(path);                    // prepares and plays

#include <memory>
#include <optional>
#include <string>

#include "Platform/Engine/Rendering/RenderTexture.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/Event.h"

namespace Engine {

enum class VideoSource : std::int32_t { VideoClip = 0, Url = 1 };
enum class VideoRenderMode : std::int32_t { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3, APIOnly = 4 };
enum class VideoAudioOutputMode : std::int32_t { None = 0, AudioSource = 1, Direct = 2, APIOnly = 3 };

class VideoPlayer : public ScriptBehaviour {
 public:
  VideoSource source = VideoSource::VideoClip;
  VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
  std::shared_ptr<RenderTexture> targetTexture;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
  bool isLooping = false;

  const std::string& Url() const { return url_; }
  // Sets the clip and starts preparing and playing it from the start.
  void SetUrl(std::string url);
  void Stop();

  bool IsPlaying() const { return isPlaying_; }
  // Seconds into the clip.
  double Time() const { return time_; }
  // The clip's length; none when the file has no readable length.
  std::optional<double> Length() const { return length_; }
  System::Event<VideoPlayer&>& LoopPointReached() { return loopPointReached_; }

  // The length of an MP4/QuickTime file from its movie header; none when it has none.
  static std::optional<double> ReadLength(const std::string& path);

 protected:
  void Update() override;

 private:
  std::string url_;
  std::optional<double> length_;
  double time_ = 0;
  bool isPlaying_ = false;
  bool startedThisFrame_ = false;
  System::Event<VideoPlayer&> loopPointReached_;
};

}  // namespace Engine
