/*
 * Orders the segment table and picks from it by a walk that stops at the first row the eCPM
 * exceeds, so the result rests on row order.
 */
#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayConfigNode.h"

#include <algorithm>

#include "Platform/Engine/Application.h"

namespace Velmarin::Advertisements::LevelPlay {

LevelPlayConfigNode::LevelPlayConfigNode() = default;
LevelPlayConfigNode::~LevelPlayConfigNode() = default;

std::vector<DynamicSegment> LevelPlayConfigNode::DefaultDynamicSegments() {
  return {
      {"HighestValuable", 300, 300}, {"HigherValuable", 130, 150}, {"HighValuable", 70, 90}, {"Valuable", 50, 60},
      {"LowValuable", 30, 30},       {"LowerValuable", 20, 20},    {"LowestValuable", 0, 0},
  };
}

bool LevelPlayConfigNode::Validate() {
  // Rows with equal Apple thresholds keep their configured order, which matters because an Apple
  // walk that passes them picks the last.
  std::stable_sort(dynamicSegments.begin(), dynamicSegments.end(),
                   [](const DynamicSegment& a, const DynamicSegment& b) { return a.appleThreshold > b.appleThreshold; });
  return ConfigNode::Validate();
}

std::optional<std::string> LevelPlayConfigNode::PickSegment(double ecpm, bool android) const {
  std::optional<std::string> picked;
  for (const DynamicSegment& row : dynamicSegments) {
    const double threshold = android ? row.androidThreshold : row.appleThreshold;
    // In the default table an Apple eCPM of 60 passes 300, 130 and 70 and stops at 50, giving
    // HighValuable; NaN stops at the first row and gives none.
    if (!(ecpm <= threshold)) break;
    picked = row.segmentName;
  }
  return picked;
}

std::optional<std::string> LevelPlayConfigNode::PickSegment(double ecpm) const {
  return PickSegment(ecpm, ::Engine::Application::Platform() == ::Engine::RuntimePlatform::Android);
}

}  // namespace Velmarin::Advertisements::LevelPlay
