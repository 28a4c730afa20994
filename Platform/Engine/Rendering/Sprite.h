#pragma once
// A sprite asset: a named picture for images and sprite renderers. The stand-in draws
// nothing, so a sprite is its name, its size in pixels and its pixels-per-unit; code and
// tests compare sprites by identity or by name. Made with `Sprite::Create`, held by
// `std::shared_ptr` (the asset's owner) or `Ref<Sprite>`.

#include <memory>
#include <string>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

class Sprite final : public Object {
 public:
  Sprite() : Sprite(std::string()) {}
  explicit Sprite(std::string name, Vector2 size = {100.0f, 100.0f}, float pixelsPerUnit = 100.0f)
      : Object(std::move(name)), size_(size), pixelsPerUnit_(pixelsPerUnit) {}

  static std::shared_ptr<Sprite> Create(std::string name, Vector2 size = {100.0f, 100.0f},
                                        float pixelsPerUnit = 100.0f) {
    return std::make_shared<Sprite>(std::move(name), size, pixelsPerUnit);
  }

  // The size in pixels.
  Vector2 Size() const { return size_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }

  // Content files write a sprite in place: {"$type": "Engine.Sprite", "name": "Coin"}.
  static void VisitFields(System::FieldList<Sprite>& f) {
    f.Public("name", static_cast<std::string Sprite::*>(&Sprite::name_));
    f.NonPublic("size", &Sprite::size_);
    f.NonPublic("pixelsPerUnit", &Sprite::pixelsPerUnit_);
  }

 private:
  Vector2 size_;
  float pixelsPerUnit_;
};

}  // namespace Engine
