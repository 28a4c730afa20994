/*
 * Stores material properties by number and logs each later write in a ring buffer. A name is first
 * turned into a program-wide id through one shared table. A setter then finds or adds the entry
 * with Slot and passes the same value to Record, while a getter goes through Find and falls back
 * to a default if the entry is absent or holds another kind. History() puts the ring back in time
 * order.
 */
#include "Platform/Engine/Rendering/Material.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "Platform/Engine/Time.h"

namespace Engine {

namespace {

// The transparent hash, with std::equal_to<>, lets find() take a string_view without building a
// std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct PropertyNames {
  std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> ids;
  std::vector<std::string> names;
};

// Never destroyed: ids stay valid for the whole program, also during static destruction.
PropertyNames& Names() {
  static PropertyNames* names = new PropertyNames;
  return *names;
}

}  // namespace

Material::Material(std::string name) : Object(std::move(name)) {
  // Goes straight into the list, not through SetColor, so the starting white is not counted as a
  // change.
  properties_.push_back(Property{ColorId(), MaterialPropertyKind::Color, 0.0f, Color::White(), nullptr});
}

Material::Material(const Material& other) : Object(other), properties_(other.properties_), capacity_(other.capacity_) {}

std::shared_ptr<Material> Material::Create(std::string name) { return std::make_shared<Material>(std::move(name)); }

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
  auto copy = std::make_shared<Material>(source);
  copy->SetName(source.GetName() + " (Instance)");
  return copy;
}

std::int32_t Material::PropertyToID(std::string_view name) {
  PropertyNames& n = Names();
  if (auto it = n.ids.find(name); it != n.ids.end()) return it->second;
  // Ids run from 1 in order of first use: the third new name gets 3 and is stored at names[2]. No
  // name ever gets 0.
  const auto id = static_cast<std::int32_t>(n.names.size()) + 1;
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

std::string_view Material::PropertyName(std::int32_t id) {
  const PropertyNames& n = Names();
  if (id < 1 || static_cast<std::size_t>(id) > n.names.size()) return {};
  return n.names[static_cast<std::size_t>(id) - 1];
}

std::int32_t Material::ColorId() {
  static const std::int32_t id = PropertyToID("_Color");
  return id;
}

const Material::Property* Material::Find(std::int32_t id) const {
  for (const Property& p : properties_)
    if (p.id == id) return &p;
  return nullptr;
}

// Setting an id with another kind retypes its entry instead of adding a second one, so GetFloat
// gives 0 after a SetColor on that id. The reference holds only until properties_ next grows.
Material::Property& Material::Slot(std::int32_t id, MaterialPropertyKind kind) {
  for (Property& p : properties_) {
    if (p.id == id) {
      p.kind = kind;
      return p;
    }
  }
  properties_.push_back(Property{id, kind, 0.0f, Color(), nullptr});
  return properties_.back();
}

float Material::GetFloat(std::int32_t id) const {
  const Property* p = Find(id);
  return p && p->kind == MaterialPropertyKind::Float ? p->value : 0.0f;
}

void Material::SetFloat(std::int32_t id, float value) {
  Slot(id, MaterialPropertyKind::Float).value = value;
  Record(MaterialChange{Time::FrameCount(), id, MaterialPropertyKind::Float, value, Color(), nullptr});
}

Color Material::GetColor(std::int32_t id) const {
  const Property* p = Find(id);
  return p && p->kind == MaterialPropertyKind::Color ? p->color : Color();
}

void Material::SetColor(std::int32_t id, Color value) {
  Slot(id, MaterialPropertyKind::Color).color = value;
  Record(MaterialChange{Time::FrameCount(), id, MaterialPropertyKind::Color, 0.0f, value, nullptr});
}

std::shared_ptr<Texture2D> Material::GetTexture(std::int32_t id) const {
  const Property* p = Find(id);
  return p && p->kind == MaterialPropertyKind::Texture ? p->texture : nullptr;
}

void Material::SetTexture(std::int32_t id, std::shared_ptr<Texture2D> texture) {
  // The entry takes a copy first, because the next line moves the pointer into the history. That
  // record shares ownership of the texture until it is overwritten or cleared.
  Slot(id, MaterialPropertyKind::Texture).texture = texture;
  Record(MaterialChange{Time::FrameCount(), id, MaterialPropertyKind::Texture, 0.0f, Color(), std::move(texture)});
}

// Appends until capacity_ records exist, then overwrites the oldest, which historyStart_ marks.
// With capacity 3, changes A B C D are stored as D B C with the start at 1. changeCount_ goes on
// counting past the capacity.
void Material::Record(MaterialChange change) {
  ++changeCount_;
  if (history_.size() < capacity_) {
    if (history_.capacity() == 0) history_.reserve(capacity_);
    history_.push_back(std::move(change));
    return;
  }
  history_[historyStart_] = std::move(change);
  historyStart_ = (historyStart_ + 1) % capacity_;
}

std::vector<MaterialChange> Material::History() const {
  std::vector<MaterialChange> out;
  out.reserve(history_.size());
  // Until the ring is full the start is 0; after that size equals capacity, so wrapping by size is
  // right in both cases.
  for (std::size_t i = 0; i < history_.size(); ++i) out.push_back(history_[(historyStart_ + i) % history_.size()]);
  return out;
}

std::vector<MaterialChange> Material::History(std::string_view name) const {
  const std::int32_t id = PropertyToID(name);
  std::vector<MaterialChange> out = History();
  std::erase_if(out, [id](const MaterialChange& c) { return c.propertyId != id; });
  return out;
}

void Material::ClearHistory() {
  history_.clear();
  // Record appends from an empty list again, which needs the oldest record at index 0.
  historyStart_ = 0;
  changeCount_ = 0;
}

void Material::SetHistoryCapacity(std::size_t capacity) {
  capacity_ = std::max<std::size_t>(capacity, 1);
  history_ = {};
  historyStart_ = 0;
}

}  // namespace Engine
