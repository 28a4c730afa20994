#pragma once
// A texture asset, an opaque picture: its name and size. Materials hold textures by
// property name; nothing is sampled. Made with `Texture2D::Create`, held by
// `std::shared_ptr` (the asset's owner) or `Ref<Texture2D>`.

#include <cstdint>
#include <memory>
#include <string>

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

 private:
  std::int32_t width_;
  std::int32_t height_;
};

}  // namespace Engine
