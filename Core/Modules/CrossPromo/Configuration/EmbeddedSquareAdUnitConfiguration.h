/*
 * Extends the common format settings with the click behaviour and video delay, and lists names for
 * the behaviour's values.
 */
#pragma once
// The embedded square's settings: two ads fetched ahead, what a click does and the pause
// before the next video.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Core/Modules/CrossPromo/Configuration/AdUnitConfiguration.h"
#include "Platform/Runtime/Boxed.h"

namespace Velmarin::CrossPromo {

enum class EmbeddedSquareBehaviourOnClick : std::int32_t { DoNothing = 0, ShowNextVideo = 1, Hide = 2 };

class EmbeddedSquareAdUnitConfiguration : public AdUnitConfiguration {
 public:
  // The member belongs to the base class, so it can't be set in an initialiser list: the base
  // first makes it 1, then this body makes it 2.
  EmbeddedSquareAdUnitConfiguration() { adsDownloadedInAdvance = 2; }

  EmbeddedSquareBehaviourOnClick behaviourOnClick = EmbeddedSquareBehaviourOnClick::ShowNextVideo;
  float nextVideoDelay = 0.5f;

  // Lists just the fields added here; the inherited two are listed by AdUnitConfiguration.
  static void VisitFields(System::FieldList<EmbeddedSquareAdUnitConfiguration>& f) {
    f.Public("behaviourOnClick", &EmbeddedSquareAdUnitConfiguration::behaviourOnClick);
    f.Public("nextVideoDelay", &EmbeddedSquareAdUnitConfiguration::nextVideoDelay);
  }
};

}  // namespace Velmarin::CrossPromo

// A value added to the enum needs its pair here as well, or it has no name in this table.
template <>
struct System::EnumNames<Velmarin::CrossPromo::EmbeddedSquareBehaviourOnClick> {
  using E = Velmarin::CrossPromo::EmbeddedSquareBehaviourOnClick;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::DoNothing, "DoNothing"}, {E::ShowNextVideo, "ShowNextVideo"}, {E::Hide, "Hide"}};
};
