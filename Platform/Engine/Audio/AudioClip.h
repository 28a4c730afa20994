#pragma once
// A sound asset: its name and length. The stand-in plays nothing, so a clip carries no
// samples; its length decides how long a source plays it. Made with `AudioClip::Create`,
// held by `std::shared_ptr` (the asset's owner) or `Ref<AudioClip>`. Content files write a
// clip in place: {"$type": "Engine.AudioClip", "name": "Shoot", "length": 0.4}.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Engine/Object.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

class AudioClip final : public Object {
 public:
  AudioClip() : AudioClip(std::string(), 0.0f, 1, 44100) {}
  AudioClip(std::string name, float lengthSeconds, std::int32_t channels, std::int32_t frequency)
      : Object(std::move(name)), length_(lengthSeconds), channels_(channels), frequency_(frequency) {}

  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, std::int32_t channels = 1,
                                           std::int32_t frequency = 44100) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, channels, frequency);
  }

  float Length() const { return length_; }
  std::int32_t Channels() const { return channels_; }
  std::int32_t Frequency() const { return frequency_; }
  std::int32_t Samples() const { return static_cast<std::int32_t>(length_ * static_cast<float>(frequency_)); }

  static void VisitFields(System::FieldList<AudioClip>& f) {
    f.Public("name", static_cast<std::string AudioClip::*>(&AudioClip::name_));
    f.NonPublic("length", &AudioClip::length_);
    f.NonPublic("channels", &AudioClip::channels_);
    f.NonPublic("frequency", &AudioClip::frequency_);
  }

 private:
  float length_;
  std::int32_t channels_;
  std::int32_t frequency_;
};

}  // namespace Engine
