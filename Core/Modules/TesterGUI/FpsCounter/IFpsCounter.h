#pragma once
// What the Tester GUI service forwards to the frame-time counter service: the counter
// service implements it and the Tester GUI service finds it through Core::GetService; when
// none runs, the forwarded operations do nothing.

#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::TesterGUI::FpsCounter {

class IFpsCounter : public virtual System::Object {
 public:
  ~IFpsCounter() override = default;
  virtual void SetVisbile(bool visible) = 0;
  // Adds a marker sample to the frame-time buffer.
  virtual void PlaceFPSMarker() = 0;
  // The graph's rectangle in screen fractions: xStart = x, xEnd = x + width, yStart = y,
  // yEnd = y + height; the graph then recomputes its pixel rectangle.
  virtual void SetNormalizedRect(::Engine::Rect normalizedRect) = 0;
};

}  // namespace Velmarin::TesterGUI::FpsCounter
