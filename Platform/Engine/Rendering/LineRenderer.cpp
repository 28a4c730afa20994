/*
 * Edits and reads the point list of a polyline. A refused write logs an error and leaves the
 * points and changeCount_ alone. The size of positions_ is the only point count kept, and the
 * index checks go by it.
 */
#include "Platform/Engine/Rendering/LineRenderer.h"

#include <algorithm>

#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

void LineRenderer::SetPositionCount(std::int32_t count) {
  if (count < 0) {
    Debug::LogError(System::Format("LineRenderer.positionCount cannot be {0}.", count));
    return;
  }
  // Asking for the current count is no change, so ChangeCount() stays as it is.
  if (static_cast<std::size_t>(count) == positions_.size()) return;
  positions_.resize(static_cast<std::size_t>(count));
  ++changeCount_;
}

void LineRenderer::SetPosition(std::int32_t index, Vector3 position) {
  if (index < 0 || index >= PositionCount()) {
    Debug::LogError(System::Format("LineRenderer.SetPosition index {0} is out of bounds (positionCount {1}).", index,
                                   PositionCount()));
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
  ++changeCount_;
}

Vector3 LineRenderer::GetPosition(std::int32_t index) const {
  if (index < 0 || index >= PositionCount()) {
    Debug::LogError(System::Format("LineRenderer.GetPosition index {0} is out of bounds (positionCount {1}).", index,
                                   PositionCount()));
    return {};
  }
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
  ++changeCount_;
}

std::size_t LineRenderer::GetPositions(std::span<Vector3> out) const {
  // The smaller size bounds the copy: 3 points with room for 5 copies 3 and leaves the last two
  // entries of out untouched.
  const std::size_t n = std::min(out.size(), positions_.size());
  std::copy_n(positions_.begin(), n, out.begin());
  return n;
}

}  // namespace Engine
