#pragma once
// A texture drawn whole on a canvas (a picture loaded at run time, a render texture a camera
// or a video player draws into), tinted by the colour. Nothing is drawn here: the element
// keeps the texture it shows, so tests and the player can read it back.

#include <memory>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/UI/Graphic.h"

namespace Engine::UI {

class RawImage final : public Graphic {
 public:
  // The texture shown (a Texture2D or a RenderTexture); none for none.
  const std::shared_ptr<Object>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Object> texture) { texture_ = std::move(texture); }

  // The picture lives in code only: no fields of its own in content files.
  static void VisitFields(System::FieldList<RawImage>&) {}

 private:
  std::shared_ptr<Object> texture_;
};

}  // namespace Engine::UI
