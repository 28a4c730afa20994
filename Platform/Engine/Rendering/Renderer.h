#pragma once
// The base of everything that would draw: an on/off switch (`enabled`), its materials and a
// sorting order. The stand-in draws nothing; renderers keep what a real one would draw with.
//
// Shared and instance materials:
// - `GetSharedMaterial()` is the material in the first slot as assigned (often an asset used
//   by many renderers); changing it changes every renderer that uses it.
// - `GetMaterial()` is this renderer's own copy: the first call copies the shared material
//   into a new instance ("<name> (Instance)"), puts it in the slot and returns it; later
//   calls return the same instance. Without a material both give nullptr.
// - `SetSharedMaterial(m)` puts `m` in the slot as shared (the next GetMaterial copies it
//   again); `SetMaterial(m)` puts `m` in the slot as this renderer's own (no copy).
// The same holds for every slot through the plural forms.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

class Renderer : public Behaviour {
 public:
  Renderer() = default;
  // Copies take the materials as shared ones (the copy makes its own instances when asked)
  // and the sorting order.
  Renderer(const Renderer& other);
  Renderer& operator=(const Renderer& other);

  std::shared_ptr<Material> GetSharedMaterial() const { return slots_.empty() ? nullptr : slots_[0].material; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  std::shared_ptr<Material> GetMaterial();
  void SetMaterial(std::shared_ptr<Material> material);

  std::vector<std::shared_ptr<Material>> GetSharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Every slot as this renderer's own instance (copied where still shared).
  std::vector<std::shared_ptr<Material>> GetMaterials();
  std::size_t MaterialCount() const { return slots_.size(); }
  // Whether the slot holds an instance made for (or given to) this renderer.
  bool IsInstanced(std::size_t slot = 0) const { return slot < slots_.size() && slots_[slot].own; }

  std::int32_t SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }

  // Enabled, on an object active in the hierarchy: what a real engine would draw.
  bool IsDrawn() const { return IsActiveAndEnabled(); }

  // A material slot. Copies take the materials as shared ones: a copied slot keeps its
  // material but not the mark that it is this renderer's own instance (moves keep both).
  struct Slot {
    std::shared_ptr<Material> material;
    bool own = false;

    Slot() = default;
    Slot(std::shared_ptr<Material> m, bool isOwn) : material(std::move(m)), own(isOwn) {}
    Slot(const Slot& other) : material(other.material) {}
    Slot& operator=(const Slot& other) {
      material = other.material;
      own = false;
      return *this;
    }
    Slot(Slot&&) noexcept = default;
    Slot& operator=(Slot&&) noexcept = default;

    static void VisitFields(System::FieldList<Slot>& f) { f.Public("material", &Slot::material); }
  };
  static void VisitFields(System::FieldList<Renderer>& f) {
    f.NonPublic("materials", &Renderer::slots_).FormerlyNamed("m_Materials");
    f.NonPublic("sortingOrder", &Renderer::sortingOrder_).FormerlyNamed("m_SortingOrder");
  }

 private:
  std::shared_ptr<Material> Own(Slot& slot);

  std::vector<Slot> slots_;
  std::int32_t sortingOrder_ = 0;
};

class MeshRenderer final : public Renderer {};

// A renderer of a mesh deformed by bones (characters); for the stand-in, a renderer.
class SkinnedMeshRenderer final : public Renderer {};

}  // namespace Engine
