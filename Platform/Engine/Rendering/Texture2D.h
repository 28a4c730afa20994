#pragma once
// A texture asset: its name, size and, once written with `SetPixels32`, its RGBA pixels
// (row after row from the bottom, as the engine keeps them). Materials hold textures by
// property name; nothing is sampled. `Apply` marks the written pixels as uploaded. Made with `Texture2D::Create`, held by
// `std::shared_ptr` (the asset's owner) or `Ref<Texture2D>`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine/Rendering/Color.h"

#include "Platform/Engine/Object.h"

namespace Engine {

class Texture2D final : public Object {
 public:
  Texture2D(std::string name, std::int32_t width, std::int32_t height)
      : Object(std::move(name)), width_(width), height_(height) {}

  static std::shared_ptr<Texture2D> Create(std::string name, std::int32_t width = 4, std::int32_t height = 4) {
    return std::make_shared<Texture2D>(std::move(name), width, height);
  }

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // Point filtering or bilinear; only kept, nothing samples.
  enum class FilterMode : std::int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
  FilterMode filterMode = FilterMode::Bilinear;

  // Writes all pixels; the array must hold width x height entries, else it throws
  // std::invalid_argument and the texture keeps its pixels.
  void SetPixels32(const std::vector<Color32>& pixels);
  // The written pixels (all transparent black until written).
  const std::vector<Color32>& GetPixels32() const;
  // Uploads the written pixels; counts uploads.
  void Apply() { ++applyCount_; }
  std::int32_t ApplyCount() const { return applyCount_; }


 private:
  std::int32_t width_;
  std::int32_t height_;
  mutable std::vector<Color32> pixels_;
  std::int32_t applyCount_ = 0;
};

}  // namespace Engine
