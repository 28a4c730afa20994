/*
 * Holds the settings that describe how a canvas picture is shown, on top of the colour and raycast
 * flag inherited from Graphic. The setters only store values and nothing here draws. VisitFields
 * exposes the same members by name, and the tables at the end give names to the enum values.
 */
#pragma once
// A picture on a canvas: a sprite tinted by the colour, drawn whole or, as a `Filled`
// image, only the `fillAmount` share of it (radial bars, countdown rings).

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "Platform/Engine/Rendering/Sprite.h"
#include "Platform/Engine/UI/Graphic.h"
#include "Platform/Runtime/Boxed.h"

namespace Engine::UI {

class Image final : public Graphic {
 public:
  // The names are repeated by hand in the EnumNames tables below, so a new enumerator needs a pair
  // there too.
  enum class Type : std::int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : std::int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  // Ownership is shared: the image keeps its sprite alive, and the result is null until one is
  // set.
  std::shared_ptr<Sprite> GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount) { fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  // Lists only the fields Image adds; colour and raycast target are listed by
  // Graphic::VisitFields.
  static void VisitFields(System::FieldList<Image>& f) {
    f.NonPublic("sprite", &Image::sprite_).FormerlyNamed("m_Sprite");
    f.NonPublic("type", &Image::type_).FormerlyNamed("m_Type");
    f.NonPublic("fillMethod", &Image::fillMethod_).FormerlyNamed("m_FillMethod");
    f.NonPublic("fillAmount", &Image::fillAmount_).FormerlyNamed("m_FillAmount");
    f.NonPublic("fillClockwise", &Image::fillClockwise_).FormerlyNamed("m_FillClockwise");
    f.NonPublic("preserveAspect", &Image::preserveAspect_).FormerlyNamed("m_PreserveAspect");
  }

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  // SetFillAmount keeps this within range: 1.5 is stored as 1 and -0.2 as 0.
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace Engine::UI

// Stands outside Engine::UI because a template of System can only be specialized from a namespace
// that encloses it.
template <>
struct System::EnumNames<Engine::UI::Image::Type> {
  using E = Engine::UI::Image::Type;
  // The values are alternatives, not bits to combine: 3 means Filled, not Sliced together with
  // Tiled.
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Simple, "Simple"}, {E::Sliced, "Sliced"}, {E::Tiled, "Tiled"}, {E::Filled, "Filled"}};
};

template <>
struct System::EnumNames<Engine::UI::Image::FillMethod> {
  using E = Engine::UI::Image::FillMethod;
  static constexpr bool Flags = false;
  // Pairs each value with its own identifier, in declaration order.
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Horizontal, "Horizontal"},
                                                              {E::Vertical, "Vertical"},
                                                              {E::Radial90, "Radial90"},
                                                              {E::Radial180, "Radial180"},
                                                              {E::Radial360, "Radial360"}};
};
