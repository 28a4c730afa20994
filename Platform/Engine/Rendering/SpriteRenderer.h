/*
 * Adds a sprite, a tint and two flip flags to the base renderer as plain stored state: a setter
 * only replaces its field, and nothing here acts on the change.
 */
#pragma once
// A renderer of one sprite with a tint colour (white by default; blob shadows and flat
// markers fade through its alpha).

#include <memory>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Rendering/Sprite.h"

namespace Engine {

class SpriteRenderer final : public Renderer {
 public:
  std::shared_ptr<Sprite> GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // Lists only the fields added here; the material slots and sorting order are listed by
  // Renderer's own VisitFields.
  static void VisitFields(System::FieldList<SpriteRenderer>& f) {
    f.NonPublic("sprite", &SpriteRenderer::sprite_).FormerlyNamed("m_Sprite");
    f.NonPublic("color", &SpriteRenderer::color_).FormerlyNamed("m_Color");
    f.NonPublic("flipX", &SpriteRenderer::flipX_).FormerlyNamed("m_FlipX");
    f.NonPublic("flipY", &SpriteRenderer::flipY_).FormerlyNamed("m_FlipY");
  }

 private:
  // Shared ownership keeps the sprite alive while this renderer holds it; null until one is set.
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace Engine
