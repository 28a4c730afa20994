#pragma once
// Materials: named values (floats, colours, textures) that a real engine would hand to a
// shader. The stand-in draws nothing; it keeps the values and a history of every change,
// so tests can read what a renderer would have drawn with.
//
// - Properties are named like shader properties ("_Color", "_DissolveAmount"); each name
//   has a program-wide id (`PropertyToID`). A property exists once it was set (or given at
//   creation). Reading an absent float gives 0, an absent colour (0, 0, 0, 0), an absent
//   texture none.
// - "_Color" is the main colour (`GetColor()`/`SetColor(c)`); a new material has it white.
// - Every Set* call appends a `MaterialChange` to the history (frame, property, value), also
//   when the value does not change. The history keeps the latest `HistoryCapacity()`
//   changes (1024 unless set); its storage is reserved on the first change, so a tween
//   writing a property every frame allocates nothing after that.
// - Materials are assets: make them with `Material::Create` (or `Instantiate`, a copy of
//   another material); they are held by `std::shared_ptr` (renderers, content) and read as
//   none through a `Ref<Material>` once their last owner lets go or they are destroyed.
//   See Renderer for shared and instance materials.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Rendering/Texture2D.h"

namespace Engine {

enum class MaterialPropertyKind : std::int32_t { Float = 0, Color = 1, Texture = 2 };

struct MaterialChange {
  std::int32_t frame = 0;  // Time::FrameCount() when set
  std::int32_t propertyId = 0;
  MaterialPropertyKind kind = MaterialPropertyKind::Float;
  float value = 0.0f;
  Color color;
  std::shared_ptr<Texture2D> texture;
};

class Material final : public Object {
 public:
  explicit Material(std::string name);
  // A copy: the same properties, a new identity, an empty history.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  static std::shared_ptr<Material> Create(std::string name);
  // A new material with the properties of `source` named "<source name> (Instance)".
  static std::shared_ptr<Material> Instantiate(const Material& source);

  // The program-wide id of a property name (the same name always gives the same id).
  static std::int32_t PropertyToID(std::string_view name);
  static std::string_view PropertyName(std::int32_t id);

  bool HasProperty(std::string_view name) const { return Find(PropertyToID(name)) != nullptr; }
  bool HasProperty(std::int32_t id) const { return Find(id) != nullptr; }

  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
  float GetFloat(std::int32_t id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  void SetFloat(std::int32_t id, float value);

  Color GetColor() const { return GetColor(ColorId()); }
  void SetColor(Color value) { SetColor(ColorId(), value); }
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
  Color GetColor(std::int32_t id) const;
  void SetColor(std::string_view name, Color value) { SetColor(PropertyToID(name), value); }
  void SetColor(std::int32_t id, Color value);

  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }
  std::shared_ptr<Texture2D> GetTexture(std::int32_t id) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    SetTexture(PropertyToID(name), std::move(texture));
  }
  void SetTexture(std::int32_t id, std::shared_ptr<Texture2D> texture);

  // The latest changes, oldest first.
  std::vector<MaterialChange> History() const;
  // The changes of one property, oldest first.
  std::vector<MaterialChange> History(std::string_view name) const;
  std::size_t ChangeCount() const { return changeCount_; }
  void ClearHistory();
  std::size_t HistoryCapacity() const { return capacity_; }
  // Keeps at most `capacity` changes (at least 1); drops the history.
  void SetHistoryCapacity(std::size_t capacity);

  static std::int32_t ColorId();

 private:
  struct Property {
    std::int32_t id;
    MaterialPropertyKind kind;
    float value;
    Color color;
    std::shared_ptr<Texture2D> texture;
  };

  const Property* Find(std::int32_t id) const;
  Property& Slot(std::int32_t id, MaterialPropertyKind kind);
  void Record(MaterialChange change);

  std::vector<Property> properties_;
  std::vector<MaterialChange> history_;
  std::size_t historyStart_ = 0;
  std::size_t capacity_ = 1024;
  std::size_t changeCount_ = 0;
};

}  // namespace Engine
