/*
 * Manages a renderer's material slots, each a material plus a flag telling whether it belongs to
 * this renderer alone. Shared access hands out the stored pointer, while GetMaterial and
 * GetMaterials go through Own, which swaps a shared material for a private copy on first use.
 */
#include "Platform/Engine/Rendering/Renderer.h"

namespace Engine {

Renderer::Renderer(const Renderer& other) : Behaviour(other), sortingOrder_(other.sortingOrder_) {
  // The flag is dropped, so two renderers never both claim one material; the copy makes its own
  // instance when asked.
  for (const Slot& s : other.slots_) slots_.push_back(Slot{s.material, false});
}

Renderer& Renderer::operator=(const Renderer& other) {
  Behaviour::operator=(other);
  slots_.clear();
  for (const Slot& s : other.slots_) slots_.push_back(Slot{s.material, false});
  sortingOrder_ = other.sortingOrder_;
  return *this;
}

std::shared_ptr<Material> Renderer::Own(Slot& slot) {
  if (!slot.material) return nullptr;
  if (!slot.own) {
    // Later calls return this same instance, so edits to it persist and leave the shared material
    // untouched.
    slot.material = Material::Instantiate(*slot.material);
    slot.own = true;
  }
  return slot.material;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (slots_.empty()) slots_.emplace_back();
  slots_[0] = Slot{std::move(material), false};
}

std::shared_ptr<Material> Renderer::GetMaterial() { return slots_.empty() ? nullptr : Own(slots_[0]); }

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (slots_.empty()) slots_.emplace_back();
  // A material given here counts as owned and is not copied by GetMaterial.
  const bool own = material != nullptr;
  slots_[0] = Slot{std::move(material), own};
}

std::vector<std::shared_ptr<Material>> Renderer::GetSharedMaterials() const {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(slots_.size());
  for (const Slot& s : slots_) out.push_back(s.material);
  return out;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  slots_.clear();
  for (auto& m : materials) slots_.push_back(Slot{std::move(m), false});
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(slots_.size());
  // Empty slots give null entries, which keeps the result's indices in line with the slots.
  for (Slot& s : slots_) out.push_back(Own(s));
  return out;
}

}  // namespace Engine
