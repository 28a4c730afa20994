#pragma once
// A renderer of a polyline through `PositionCount()` points (world space unless
// `SetUseWorldSpace(false)`), with a width from start to end times a multiplier.
//
// Setting the count keeps the first points and adds zero points; `SetPosition` with an
// index outside [0, count) is refused with an error line, as is a negative count.
// `ChangeCount()` counts the calls that changed the points (a redraw per frame reads as one
// change per frame).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {

class LineRenderer final : public Renderer {
 public:
  std::int32_t PositionCount() const { return static_cast<std::int32_t>(positions_.size()); }
  void SetPositionCount(std::int32_t count);
  void SetPosition(std::int32_t index, Vector3 position);
  // The point at `index`; zero (with an error line) outside the range.
  Vector3 GetPosition(std::int32_t index) const;
  // Sets the count to the number of points given and the points.
  void SetPositions(std::span<const Vector3> positions);
  // Copies up to `out.size()` points; returns how many were copied.
  std::size_t GetPositions(std::span<Vector3> out) const;
  const std::vector<Vector3>& Positions() const { return positions_; }

  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  float WidthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float multiplier) { widthMultiplier_ = multiplier; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }
  bool UseWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  std::size_t ChangeCount() const { return changeCount_; }

  static void VisitFields(System::FieldList<LineRenderer>& f) {
    f.NonPublic("positions", &LineRenderer::positions_).FormerlyNamed("m_Positions");
    f.NonPublic("startWidth", &LineRenderer::startWidth_);
    f.NonPublic("endWidth", &LineRenderer::endWidth_);
    f.NonPublic("widthMultiplier", &LineRenderer::widthMultiplier_);
    f.NonPublic("startColor", &LineRenderer::startColor_);
    f.NonPublic("endColor", &LineRenderer::endColor_);
    f.NonPublic("useWorldSpace", &LineRenderer::useWorldSpace_).FormerlyNamed("m_UseWorldSpace");
    f.NonPublic("loop", &LineRenderer::loop_).FormerlyNamed("m_Loop");
  }

 private:
  std::vector<Vector3> positions_;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  float widthMultiplier_ = 1.0f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  bool useWorldSpace_ = true;
  bool loop_ = false;
  std::size_t changeCount_ = 0;
};

}  // namespace Engine
