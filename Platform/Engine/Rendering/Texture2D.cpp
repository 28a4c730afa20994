/*
 * Keeps a texture's pixel buffer at exactly width x height entries, checked on write and filled in
 * on first read.
 */
#include "Platform/Engine/Rendering/Texture2D.h"

#include <stdexcept>

namespace Engine {

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  // Negative sizes count as 0 before the cast, which would otherwise turn -1 into a huge count.
  const auto expected = static_cast<std::size_t>(width_ > 0 ? width_ : 0) * static_cast<std::size_t>(height_ > 0 ? height_ : 0);
  if (pixels.size() != expected) {
    throw std::invalid_argument("Texture2D.SetPixels32: array size " + std::to_string(pixels.size()) + " does not match " +
                                std::to_string(width_) + " x " + std::to_string(height_));
  }
  pixels_ = pixels;
}

const std::vector<Color32>& Texture2D::GetPixels32() const {
  const auto expected = static_cast<std::size_t>(width_ > 0 ? width_ : 0) * static_cast<std::size_t>(height_ > 0 ? height_ : 0);
  // Allocates only when nothing fitting was written.
  if (pixels_.size() != expected) pixels_.assign(expected, Color32{});
  return pixels_;
}

}  // namespace Engine
