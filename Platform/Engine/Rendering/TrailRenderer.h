#pragma once
// A renderer of the trail an object leaves behind: how long a point lives (`Time`, seconds),
// the width (start and end times a multiplier) and whether new points are laid
// (`Emitting`). The stand-in does not lay points; it keeps the settings and counts
// `Clear()` calls.

#include <cstddef>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Rendering/Renderer.h"

namespace Engine {

class TrailRenderer final : public Renderer {
 public:
  float Time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  float WidthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float multiplier) { widthMultiplier_ = multiplier; }
  bool Emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  float MinVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }

  // Drops the trail's points.
  void Clear() { ++clearCount_; }
  std::size_t ClearCount() const { return clearCount_; }

  static void VisitFields(System::FieldList<TrailRenderer>& f) {
    f.NonPublic("time", &TrailRenderer::time_).FormerlyNamed("m_Time");
    f.NonPublic("startWidth", &TrailRenderer::startWidth_);
    f.NonPublic("endWidth", &TrailRenderer::endWidth_);
    f.NonPublic("widthMultiplier", &TrailRenderer::widthMultiplier_);
    f.NonPublic("minVertexDistance", &TrailRenderer::minVertexDistance_).FormerlyNamed("m_MinVertexDistance");
    f.NonPublic("emitting", &TrailRenderer::emitting_).FormerlyNamed("m_Emitting");
    f.NonPublic("startColor", &TrailRenderer::startColor_);
    f.NonPublic("endColor", &TrailRenderer::endColor_);
  }

 private:
  float time_ = 5.0f;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  float widthMultiplier_ = 1.0f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  std::size_t clearCount_ = 0;
};

}  // namespace Engine
