/*
 * Holds the appearance and sampling defaults of the frame-time counter and registers every one of
 * them by name for the field visitor.
 */
#pragma once

#include <cstdint>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::TesterGUI::Configuration {

// The frame-time counter's settings (colours with 8-bit channels).
class FPSCounterSettings {
 public:
  bool captureInTheBackground = true;
  std::int32_t sampleCount = 240;
  std::int32_t textureHeight = 40;
  ::Engine::Color32 plotColor{0, 255, 0, 255};
  ::Engine::Color32 guidesColor{51, 178, 178, 128};
  ::Engine::Color32 bgColor{31, 102, 76, 153};
  ::Engine::Color32 bgColorAlt{102, 128, 128, 153};
  ::Engine::Color32 markerColor{230, 51, 51, 255};
  ::Engine::Rect initialRectNormalized{0.01f, 0.01f, 0.98f, 0.2f};
  std::int32_t fontSize = 20;
  float opacity = 0.6f;
  float textureRefreshInterval = 0.1f;

  static void VisitFields(System::FieldList<FPSCounterSettings>& f) {
    f.Public("captureInTheBackground", &FPSCounterSettings::captureInTheBackground);
    f.Public("sampleCount", &FPSCounterSettings::sampleCount);
    f.Public("textureHeight", &FPSCounterSettings::textureHeight);
    f.Public("plotColor", &FPSCounterSettings::plotColor);
    f.Public("guidesColor", &FPSCounterSettings::guidesColor);
    // The default alpha of 153 is 153 / 255 = 0.6, the same for both background colours.
    f.Public("bgColor", &FPSCounterSettings::bgColor);
    // The earlier name differs from the present one only in the case of its "a".
    f.Public("bgColorAlt", &FPSCounterSettings::bgColorAlt).FormerlyNamed("bgColoralt");
    f.Public("markerColor", &FPSCounterSettings::markerColor);
    // Fractions rather than pixels: read as x, y, width and height, the default starts at 0.01 and
    // ends at 0.01 + 0.98 = 0.99, which leaves equal margins left and right.
    f.Public("initialRectNormalized", &FPSCounterSettings::initialRectNormalized);
    f.Public("fontSize", &FPSCounterSettings::fontSize);
    f.Public("opacity", &FPSCounterSettings::opacity);
    f.Public("textureRefreshInterval", &FPSCounterSettings::textureRefreshInterval);
  }
};

}  // namespace Velmarin::TesterGUI::Configuration
