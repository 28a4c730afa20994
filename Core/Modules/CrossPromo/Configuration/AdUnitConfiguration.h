#pragma once
// The per-format settings inside the node "CrossPromo": the placement used when a caller
// names none, and how many queue elements have their files fetched ahead.
//
// The subclasses of the formats add nothing except the embedded square's
// (EmbeddedSquareAdUnitConfiguration).

#include <cstdint>
#include <string>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo {

class AdUnitConfiguration : public virtual System::Object {
 public:
  ~AdUnitConfiguration() override = default;

  std::string defaultPlacementIdentifier = "default";
  std::int32_t adsDownloadedInAdvance = 1;

  static void VisitFields(System::FieldList<AdUnitConfiguration>& f) {
    f.Public("defaultPlacementIdentifier", &AdUnitConfiguration::defaultPlacementIdentifier);
    f.Public("adsDownloadedInAdvance", &AdUnitConfiguration::adsDownloadedInAdvance);
  }
};

class BannerAdUnitConfiguration : public AdUnitConfiguration {
 public:
  static void VisitFields(System::FieldList<BannerAdUnitConfiguration>&) {}
};

class InterstitialConfiguration : public AdUnitConfiguration {
 public:
  static void VisitFields(System::FieldList<InterstitialConfiguration>&) {}
};

class RewardedConfiguration : public AdUnitConfiguration {
 public:
  static void VisitFields(System::FieldList<RewardedConfiguration>&) {}
};

class MoreGamesConfiguration : public AdUnitConfiguration {
 public:
  static void VisitFields(System::FieldList<MoreGamesConfiguration>&) {}
};

class InteractiveIconsConfiguration : public AdUnitConfiguration {
 public:
  static void VisitFields(System::FieldList<InteractiveIconsConfiguration>&) {}
};

}  // namespace Velmarin::CrossPromo
