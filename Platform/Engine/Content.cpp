/*
 * Builds live objects from JSON resources, and textures from picture files; assets loaded by path
 * are kept in one shared ContentState. Scene and prefab loads parse the text, check its top level
 * and hand the JSON to a Reader inside World::Deferred. The Reader makes objects and components
 * while noting ids and "fields" entries, then writes those fields through reflection, descending
 * from JSON values into typed slots. Prefab loads can nest, because an instance or prefab
 * reference met while reading calls LoadPrefab again. A wrong entry is logged and reading goes on,
 * so a successful load may still have left something out.
 */
#include "Platform/Engine/Content.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/FieldCopy.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/LayerMask.h"
#include "Platform/Engine/Rendering/ImageConversion.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/Texture2D.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/TagManager.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/World.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "Platform/Runtime/Value.h"

namespace Engine {

namespace {

// Object keys keep the file's order (dictionaries are filled in it).
using Json = nlohmann::ordered_json;

// The maps are keyed by the resource path exactly as given, so two spellings of one path make two
// entries. std::less<> lets the lookups take a string_view without building a std::string.
struct ContentState {
  const System::TypeRegistry* registry = nullptr;
  // Held as Ref, not as shared_ptr: LoadPrefab asks Get() at each lookup, and an entry whose
  // object has gone is dropped and its file read again.
  std::map<std::string, Ref<GameObject>, std::less<>> prefabs;
  // Prefab files being read (an instance of a prefab inside itself is refused).
  std::set<std::string, std::less<>> loading;
  // Textures and materials are owned by their maps, so a loaded asset stays alive until Reset even
  // when nothing else uses it.
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
};

ContentState& State() {
  // Built at the first call, so its use does not depend on the order in which globals of different
  // source files are initialised.
  static ContentState state;
  return state;
}

std::string LastPathPart(std::string_view path) {
  // "Props/Doors/Gate" gives "Gate", a path without a slash comes back whole, and one that ends in
  // a slash gives an empty name.
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string_view JsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "a value";
  }
}

// Reads one content file: pass one makes the objects and components (and records their
// ids), pass two sets the components' fields, when every id is known.
class Reader {
 public:
  Reader(std::string source, bool prefab) : source_(std::move(source)), prefab_(prefab) {}

  // A scene: every root of "objects" in the creation scene.
  void ReadScene(const Json& file) {
    for (const auto& [key, value] : file.items()) {
      if (key != "objects") Error("the file", "unknown key '" + key + "' (a scene file has \"objects\")");
    }
    // Indexing a const JSON object needs the key to exist; IsScene has made sure of that before
    // the Reader runs. It does not look at the value's kind, so the array test follows here.
    const Json& objects = file["objects"];
    if (!objects.is_array()) {
      Error("the file", "\"objects\" must be an array of objects");
      return;
    }
    for (const Json& entry : objects) ReadObject(entry, nullptr, "");
    // Has to wait for the last root: a component under the first entry may hold {"ref": 7} while
    // the object with id 7 comes in the third.
    SetFields();
  }

  // A prefab: "root" held outside the scenes. Null when the root cannot be made.
  GameObject* ReadPrefab(const Json& file, const std::function<void(GameObject&)>& made) {
    for (const auto& [key, value] : file.items()) {
      if (key != "root") Error("the file", "unknown key '" + key + "' (a prefab file has \"root\")");
    }
    // The root may itself be an "instance" entry, which makes this prefab a held copy of another
    // one. When no root can be made, the made callback is not called, so nothing enters the prefab
    // cache.
    GameObject* root = ReadObject(file["root"], nullptr, "");
    if (!root) return nullptr;
    // Known before the fields are set, so the prefab may name itself.
    if (made) made(*root);
    SetFields();
    return root;
  }

 private:
  // A "fields" object put aside for the second pass. The fields pointer leads into the parsed JSON
  // and does not copy it, so that JSON must stay alive and unchanged until SetFields has run; the
  // loading functions keep it in a const local for this. The where text is stored because the
  // object path is no longer at hand by then.
  struct Pending {
    Component* component;
    const Json* fields;
    std::string where;
  };

  // Adds the final full stop itself, so problem texts come without one. A typical line is: Content
  // file 'Level1': object 'Root/Door': unknown key 'colour'.
  void Error(std::string_view where, std::string_view problem) const {
    Debug::LogError(System::Format("Content file '{0}': {1}: {2}.", source_, std::string(where), std::string(problem)));
  }

  // Works in a fixed order whatever the order of keys in the file: the object, its settings, its
  // components, then its children, which need the parent's transform to exist. Calls itself for
  // the children with a path that grows by one name per level. A null result means that this entry
  // and what lies under it were left out; the loop over children ignores it, so the siblings are
  // still read.
  GameObject* ReadObject(const Json& entry, Transform* parent, const std::string& parentPath) {
    if (!entry.is_object()) {
      Error(parentPath.empty() ? "the file" : "object '" + parentPath + "'",
            "an object entry must be a JSON object, found " + std::string(JsonKind(entry)));
      return nullptr;
    }
    if (entry.contains("instance")) return ReadInstance(entry, parent, parentPath);

    std::string name = "New Game Object";
    if (const auto it = entry.find("name"); it != entry.end()) {
      if (it->is_string()) {
        name = it->get<std::string>();
      } else {
        Error(parentPath.empty() ? "the file" : "object '" + parentPath + "'", "\"name\" must be a text");
      }
    } else if (prefab_ && !parent) {
      // An unnamed root in the prefab "Props/Barrel" is called "Barrel"; unnamed objects below it
      // keep the general default.
      name = LastPathPart(source_);
    }
    // The path is built before MakeObject, because name is moved into that call and must not be
    // read afterwards.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string where = "object '" + path + "'";

    GameObject& obj = MakeObject(std::move(name), parent);
    for (const auto& [key, value] : entry.items()) {
      if (key == "name" || key == "children" || key == "components") continue;
      if (!ReadObjectSetting(obj, key, value, where)) Error(where, "unknown key '" + key + "'");
    }
    if (const auto it = entry.find("components"); it != entry.end()) {
      if (!it->is_array()) {
        Error(where, "\"components\" must be an array");
      } else {
        for (const Json& component : *it) ReadComponent(obj, component, where);
      }
    }
    if (const auto it = entry.find("children"); it != entry.end()) {
      if (!it->is_array()) {
        Error(where, "\"children\" must be an array");
      } else {
        for (const Json& child : *it) ReadObject(child, &obj.GetTransform(), path);
      }
    }
    return &obj;
  }

  // Children are made under their parent, and a prefab's root is made detached too, which keeps
  // the whole tree outside the scenes. A scene file's root is the one case that goes through
  // GameObject::Create.
  GameObject& MakeObject(std::string name, Transform* parent) {
    if (parent || prefab_) return World::Get().CreateDetached(std::move(name), parent);
    return GameObject::Create(std::move(name));
  }

  // The settings an object entry and an instance entry share; false for an unknown key.
  bool ReadObjectSetting(GameObject& obj, const std::string& key, const Json& value, const std::string& where) {
    if (key == "id") {
      Register(value, obj, where);
    } else if (key == "active") {
      if (value.is_boolean()) {
        obj.SetActive(value.get<bool>());
      } else {
        Error(where, "\"active\" must be a boolean");
      }
    } else if (key == "tag") {
      if (!value.is_string()) {
        Error(where, "\"tag\" must be a text");
      } else if (!TagManager::IsTagDefined(value.get<std::string>())) {
        Error(where, "the tag '" + value.get<std::string>() + "' is not defined; the object stays \"" + obj.GetTag() + "\"");
      } else {
        obj.SetTag(value.get<std::string>());
      }
    } else if (key == "layer") {
      ReadLayer(obj, value, where);
    } else if (key == "transform") {
      ReadTransform(obj.GetTransform(), value, where);
    } else {
      return false;
    }
    return true;
  }

  // Copies the prefab and applies the entry's settings to the copy, so the cached prefab stays as
  // it was for later instances. Ids written in the prefab's own file belong to the Reader that
  // read it and are unknown here; an "id" in this entry names the root of the copy. Since
  // ReadObjectSetting decides which keys are valid, "components" and "children" are reported as
  // unknown in an instance entry.
  GameObject* ReadInstance(const Json& entry, Transform* parent, const std::string& parentPath) {
    const Json& instance = entry["instance"];
    const std::string at = parentPath.empty() ? "the file" : "object '" + parentPath + "'";
    if (!instance.is_string()) {
      Error(at, "\"instance\" must be the resource path of a prefab");
      return nullptr;
    }
    const std::string prefabPath = instance.get<std::string>();
    // Also null for a prefab whose objects are still being made. A file that instances itself,
    // directly or through a second prefab, therefore ends here with that instance left out instead
    // of recursing without end.
    GameObject* prefab = Content::LoadPrefab(prefabPath);
    if (!prefab) {
      Error(at, "the prefab '" + prefabPath + "' of an instance cannot be loaded; the instance is left out");
      return nullptr;
    }
    // Under its parent; a prefab file's root held outside the scenes like the file's prefab.
    InstantiateRequest request;
    request.held = prefab_ && !parent;
    GameObject* copy = World::Get().Instantiate(*prefab, parent, request).first;
    std::string name = prefab->GetName();
    if (const auto it = entry.find("name"); it != entry.end() && it->is_string()) name = it->get<std::string>();
    copy->SetName(name);
    // Components carry a name of their own, taken when they are added, so they are given the
    // entry's name along with the object.
    for (Component* component : copy->GetAllComponents()) component->SetName(name);
    const std::string where = "object '" + (parentPath.empty() ? name : parentPath + "/" + name) + "'";
    for (const auto& [key, value] : entry.items()) {
      if (key == "instance" || key == "name") continue;
      if (!ReadObjectSetting(*copy, key, value, where)) Error(where, "unknown key '" + key + "' for a prefab instance");
    }
    return copy;
  }

  // Objects and components share one set of numbers, which counts for this Reader alone. emplace
  // does not overwrite: if 5 is given twice, {"ref": 5} leads to whatever was read first, and the
  // second one still exists but cannot be referred to by that number.
  void Register(const Json& value, Object& object, const std::string& where) {
    // The JSON library counts unsigned numbers as integers too, so 7 and -7 both pass, while 7.0
    // is a float and is refused.
    if (!value.is_number_integer()) {
      Error(where, "an \"id\" must be an integer");
      return;
    }
    const auto id = value.get<std::int64_t>();
    if (!ids_.emplace(id, &object).second) Error(where, System::Format("the id {0} is given twice; the first keeps it", id));
  }

  void ReadLayer(GameObject& obj, const Json& value, const std::string& where) {
    if (value.is_number_integer()) {
      const auto layer = value.get<std::int64_t>();
      // The range is tested on the 64-bit value, before it is narrowed. After the cast 4294967296
      // would be 0 and would pass as a valid layer.
      if (layer < 0 || layer > 31) {
        Error(where, System::Format("the layer {0} is not a number from 0 to 31", layer));
        return;
      }
      obj.SetLayer(static_cast<std::int32_t>(layer));
    } else if (value.is_string()) {
      const std::int32_t layer = LayerMask::NameToLayer(value.get<std::string>());
      if (layer < 0) {
        Error(where, "no layer is named '" + value.get<std::string>() + "'");
        return;
      }
      obj.SetLayer(layer);
    } else {
      Error(where, "\"layer\" must be a layer number or name");
    }
  }

  // The values are local, so they are relative to the parent. The Read functions fill problem when
  // they fail, and in that case the setter is skipped and the old value stays; the remaining keys
  // are still applied.
  void ReadTransform(Transform& transform, const Json& value, const std::string& where) {
    if (!value.is_object()) {
      Error(where, "\"transform\" must be an object");
      return;
    }
    for (const auto& [key, item] : value.items()) {
      std::string problem;
      if (key == "position") {
        if (auto v = ReadVector3(item, problem)) transform.SetLocalPosition(*v);
      } else if (key == "rotation") {
        if (auto q = ReadQuaternion(item, problem)) transform.SetLocalRotation(*q);
      } else if (key == "scale") {
        if (auto v = ReadVector3(item, problem)) transform.SetLocalScale(*v);
      } else {
        problem = "unknown key (a transform has \"position\", \"rotation\" and \"scale\")";
      }
      if (!problem.empty()) Error(where, "transform '" + key + "': " + problem);
    }
  }

  void ReadComponent(GameObject& obj, const Json& entry, const std::string& objectWhere) {
    // The tests build on each other: the key must be known to exist before entry["type"] is read
    // from a const object.
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Error(objectWhere, "a component entry must be an object with a \"type\" text");
      return;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const std::string where = objectWhere + ", component " + typeName;
    const System::Type* type = Content::FindType(typeName);
    if (!type) {
      Error(where, "unknown component type '" + typeName + "'; the component is left out");
      return;
    }
    // Refused before anything is made, since attaching this type would give the object a second
    // transform.
    if (type->Id() == typeid(Transform)) {
      Error(where, "every object has its transform; give its values under \"transform\"");
      return;
    }
    // CreateDefault returns ownership without a static type, so AsEngineObject first turns the
    // address into an engine object and the dynamic_cast then confirms that it is a component. If
    // it is not, made releases the new object on return.
    std::shared_ptr<void> made = type->IsAbstract() ? nullptr : type->CreateDefault();
    auto* component = made ? dynamic_cast<Component*>(Detail::FieldCopier::AsEngineObject(made.get(), *type)) : nullptr;
    if (!component) {
      Error(where, "'" + typeName + "' is not a component type that can be made without arguments; the component is left out");
      return;
    }
    // This constructor shares the ownership count of made while pointing at the Component part. A
    // fresh shared_ptr built from the raw pointer would start a second count and delete the object
    // twice. Attaching comes before the keys are read, so "enabled" acts on a component that
    // already has its object.
    World::Get().Attach(obj, std::shared_ptr<Component>(made, component));
    for (const auto& [key, value] : entry.items()) {
      if (key == "type") continue;
      if (key == "id") {
        Register(value, *component, where);
      } else if (key == "enabled") {
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (!behaviour) {
          Error(where, "\"enabled\" is given, but the component cannot be switched off");
        } else if (!value.is_boolean()) {
          Error(where, "\"enabled\" must be a boolean");
        } else {
          behaviour->SetEnabled(value.get<bool>());
        }
      } else if (key == "fields") {
        if (value.is_object()) {
          pending_.push_back({component, &value, where});
        } else {
          Error(where, "\"fields\" must be an object");
        }
      } else {
        Error(where, "unknown key '" + key + "'");
      }
    }
  }

  // The second pass, run once at the end of a read, when ids_ is complete. A field that is
  // unknown, not stored or of the wrong form is logged and skipped, and the other fields of the
  // same component are still set.
  void SetFields() {
    for (const Pending& p : pending_) {
      // typeid of the dereferenced pointer gives the object's exact class, not Component, so
      // fields declared in a derived script are found.
      const System::Type& type = System::Type::Of(typeid(*p.component));
      if (!type.InlineStorage()) continue;
      // dynamic_cast to void* gives the start of the complete object, which is what the exact
      // type's storage describes. The Component part may lie at an offset inside it.
      System::ValueRef object(dynamic_cast<void*>(p.component), *type.InlineStorage());
      for (const auto& [name, value] : p.fields->items()) {
        const System::FieldInfo* field = FindField(type, name);
        if (!field) {
          Error(p.where, type.FullName() + " has no field '" + name + "'");
          continue;
        }
        if (field->IsLiteral() || field->IsNotSerialized()) {
          Error(p.where, "the field '" + name + "' is not stored with its object");
          continue;
        }
        std::string problem;
        if (!Assign(object.Field(*field), value, problem)) Error(p.where, "field '" + name + "': " + problem);
      }
    }
    pending_.clear();
  }

  // A field of the type or its bases, by name or former name.
  static const System::FieldInfo* FindField(const System::Type& type, std::string_view name) {
    // Both loops go from the type towards its bases, so the nearest declaration wins. Current
    // names are tried along the whole chain before former ones: if a derived class once called a
    // field "speed" and its base has a "speed" today, the file's "speed" goes to the base's field.
    for (const System::Type* t = &type; t; t = t->BaseType()) {
      if (const System::FieldInfo* field = t->GetDeclaredField(name)) return field;
    }
    for (const System::Type* t = &type; t; t = t->BaseType()) {
      for (const System::FieldInfo* field : t->DeclaredFields()) {
        for (const std::string& former : field->FormerNames()) {
          if (former == name) return field;
        }
      }
    }
    return nullptr;
  }

  // ---- Values

  bool Assign(const System::ValueRef& slot, const Json& value, std::string& problem) {
    // Slots arrive here straight from Field, Append, Element and Add. An empty one becomes an
    // ordinary problem text at this point, so those callers need no check of their own.
    if (!slot) {
      problem = "the value cannot be reached";
      return false;
    }
    // Null is handled before the storage kind is looked at, so it does not reach the type checks
    // below, which would report it as a wrong kind of value.
    if (value.is_null()) {
      slot.SetNull();
      return true;
    }
    const System::StorageOps& ops = *slot.Storage();
    const System::Type& declared = ops.declaredType();
    // References are recognised by the shape of the JSON, ahead of the storage kind. An object
    // with a "ref" or "prefab" key is therefore read as a reference even where the slot would take
    // a plain struct or dictionary.
    if (value.is_object() && (value.contains("ref") || value.contains("prefab"))) return AssignEngineObject(slot, value, problem);
    if (IsAssetReference(value)) return AssignAsset(slot, value, problem);
    switch (ops.kind) {
      case System::StorageKind::Shared:
        return AssignNewObject(slot, value, problem);
      case System::StorageKind::Weak:
        problem = "a reference to " + declared.FullName() + " is written {\"ref\": id} or {\"prefab\": \"path\"}";
        return false;
      case System::StorageKind::Optional: {
        // The held value has to exist before it can be written to. If filling it fails, the slot
        // is set back to null so that no half-filled value is left behind.
        System::ValueRef held = slot.Emplace();
        if (!held) {
          problem = "the value cannot be made";
          return false;
        }
        if (AssignValue(held, value, problem)) return true;
        slot.SetNull();
        return false;
      }
      case System::StorageKind::Inline:
        break;
    }
    return AssignValue(slot, value, problem);
  }

  // A value held in place (`slot` views it as its exact type).
  bool AssignValue(const System::ValueRef& slot, const Json& value, std::string& problem) {
    const System::Type* type = slot.RuntimeType();
    if (!type) {
      problem = "the value cannot be reached";
      return false;
    }
    const std::type_index id = type->Id();
    // The math types come before the general cases because they may be written as arrays such as
    // [1, 2, 3], which the field-by-field path at the end would refuse.
    if (id == typeid(Vector3)) return Store(slot, ReadVector3(value, problem));
    if (id == typeid(Vector2)) return Store(slot, ReadVector2(value, problem));
    if (id == typeid(Quaternion)) return Store(slot, ReadQuaternion(value, problem));
    if (type->Scalar() != System::ScalarKind::None) return AssignScalar(slot, *type, value, problem);
    if (type->ListOperations()) {
      if (!value.is_array()) return Expected(problem, "an array", value);
      // The file's entries replace the defaults and are not added to them. Reading stops at the
      // first bad entry and keeps the ones before it: for a list of whole numbers, [4, "a"] stores
      // the 4 and reports "element 1: expects a whole number, found a text".
      slot.Clear();
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (!Assign(slot.Append(), value[i], problem)) return Element(problem, i);
      }
      return true;
    }
    if (const System::ArrayOps* array = type->ArrayOperations()) {
      if (!value.is_array()) return Expected(problem, "an array", value);
      if (array->rank != 1) {
        problem = "arrays of more than one dimension cannot be written in content files";
        return false;
      }
      const std::size_t length = value.size();
      // Resize takes one length per dimension; the rank test above ensures that a span of one
      // length is the right number.
      slot.Resize(std::span<const std::size_t>(&length, 1));
      for (std::size_t i = 0; i < length; ++i) {
        if (!Assign(slot.Element(i), value[i], problem)) return Element(problem, i);
      }
      return true;
    }
    if (type->DictionaryOperations()) {
      if (!value.is_object()) return Expected(problem, "an object", value);
      slot.Clear();
      for (const auto& [key, item] : value.items()) {
        // The key is passed as text, and Add supplies the slot for its value. A value that fails
        // ends the loop and is named by its key, while earlier pairs stay in the dictionary.
        if (!Assign(slot.Add(key), item, problem)) {
          problem = "'" + key + "': " + problem;
          return false;
        }
      }
      return true;
    }
    if (!value.is_object()) return Expected(problem, "an object", value);
    return AssignFields(slot, *type, value, problem);
  }

  // Unlike the list and array loops, this one continues after a bad field, so the others still get
  // their values; the caller hears of the first problem. Messages grow from the inside out: a text
  // in the float "speed" of a struct field "stats" gives "'speed': expects a number, found a
  // text", and SetFields puts "field 'stats': " in front.
  bool AssignFields(const System::ValueRef& slot, const System::Type& type, const Json& value, std::string& problem) {
    bool ok = true;
    for (const auto& [name, item] : value.items()) {
      // "$type" chooses the class in AssignNewObject and is not a field, so it is passed over
      // here.
      if (name == "$type") continue;
      const System::FieldInfo* field = FindField(type, name);
      std::string inner;
      if (!field) {
        inner = type.FullName() + " has no field '" + name + "'";
      } else if (field->IsLiteral() || field->IsNotSerialized()) {
        inner = "the field '" + name + "' is not stored";
      } else if (Assign(slot.Field(*field), item, inner)) {
        continue;
      } else {
        inner = "'" + name + "': " + inner;
      }
      if (ok) problem = inner;
      ok = false;
    }
    return ok;
  }

  // A new plain object for a shared reference ({"$type": "Name", fields...}).
  bool AssignNewObject(const System::ValueRef& slot, const Json& value, std::string& problem) {
    if (!value.is_object()) return Expected(problem, "an object", value);
    // The slot's declared type is used unless "$type" names another. A slot declared with an
    // abstract type needs the key, as in {"$type": "Game.Circle", "radius": 2}, because an
    // abstract type is not created below.
    const System::Type* type = &slot.Storage()->declaredType();
    if (const auto it = value.find("$type"); it != value.end()) {
      type = it->is_string() ? Content::FindType(it->get<std::string>()) : nullptr;
      if (!type) {
        problem = "unknown type " + it->dump();
        return false;
      }
    }
    std::shared_ptr<void> made = type->IsAbstract() ? nullptr : type->CreateDefault();
    if (!made || !type->InlineStorage()) {
      problem = type->FullName() + " cannot be made without arguments";
      return false;
    }
    // Stored before its fields are read, so a type that does not match is reported first. The
    // fields are then written through made, which relies on the slot sharing that same object. If
    // one of them fails, the new object stays in the slot with the fields that did fit.
    if (!slot.Store(System::Instance(made, *type))) {
      problem = "a " + type->FullName() + " cannot be stored in a field of type " + slot.Storage()->declaredType().FullName();
      return false;
    }
    return AssignFields(System::ValueRef(made.get(), *type->InlineStorage()), *type, value, problem);
  }

  // {"ref": id} (an object or component of this file) or {"prefab": "path"}.
  bool AssignEngineObject(const System::ValueRef& slot, const Json& value, std::string& problem) {
    Object* target = nullptr;
    std::string named;
    if (value.size() != 1) {
      problem = "a reference is {\"ref\": id} or {\"prefab\": \"path\"} alone";
      return false;
    }
    if (const auto it = value.find("ref"); it != value.end()) {
      if (!it->is_number_integer()) {
        problem = "\"ref\" must be an integer id";
        return false;
      }
      const auto id = it->get<std::int64_t>();
      const auto found = ids_.find(id);
      if (found == ids_.end()) {
        problem = System::Format("no object or component of the file has the id {0}", id);
        return false;
      }
      target = found->second;
      named = System::Format("the id {0}", id);
    } else {
      const Json& path = value["prefab"];
      if (!path.is_string()) {
        problem = "\"prefab\" must be a resource path";
        return false;
      }
      // Prefabs may refer to each other in their fields. While A sets its fields it loads B, and
      // when B asks for A, the root of A is already cached and comes back at once.
      target = Content::LoadPrefab(path.get<std::string>());
      if (!target) {
        problem = "the prefab '" + path.get<std::string>() + "' cannot be loaded";
        return false;
      }
      named = "the prefab '" + path.get<std::string>() + "'";
    }
    // The target itself is tried first, so a field that can hold a GameObject gets the object and
    // not one of its components.
    if (StoreObject(slot, *target)) return true;
    // An object where a component is wanted: its first component of the field's type.
    if (auto* obj = dynamic_cast<GameObject*>(target)) {
      for (Component* component : obj->GetAllComponents()) {
        if (StoreObject(slot, *component)) return true;
      }
    }
    problem = named + " cannot be stored in a field of type " + slot.Storage()->declaredType().FullName();
    if (dynamic_cast<GameObject*>(target)) problem += " (nor can any of its components)";
    return false;
  }

  // {"texture": "path"} (a picture resource) or {"material": "path"} (a material file); a
  // struct with a field of either name holds an object there, not a text.
  static bool IsAssetReference(const Json& value) {
    // The size test comes first, which also ensures that begin() has an entry to look at.
    // {"texture": "Art/Wall"} counts as a reference; {"texture": {"x": 1}} does not, and is read
    // as struct data.
    if (!value.is_object() || value.size() != 1) return false;
    const auto it = value.begin();
    return (it.key() == "texture" || it.key() == "material") && it->is_string();
  }

  // Relies on IsAssetReference having accepted the value: the first entry is then the one entry,
  // and it holds a text.
  bool AssignAsset(const System::ValueRef& slot, const Json& value, std::string& problem) {
    const bool texture = value.begin().key() == "texture";
    const std::string resource = value.begin()->get<std::string>();
    std::shared_ptr<Object> asset;
    if (texture) {
      asset = Content::LoadTexture(resource);
    } else {
      asset = Content::LoadMaterial(resource);
    }
    if (!asset) {
      problem = System::Format("the {0} '{1}' cannot be loaded", std::string(texture ? "texture" : "material"), resource);
      return false;
    }
    if (StoreObject(slot, *asset)) return true;
    problem = System::Format("the {0} '{1}' cannot be stored in a field of type {2}", std::string(texture ? "texture" : "material"),
                             resource, slot.Storage()->declaredType().FullName());
    return false;
  }

  static bool StoreObject(const System::ValueRef& slot, Object& object) {
    // Takes part in the ownership the object already has. An object that no shared_ptr owns gives
    // an empty result and is refused.
    std::shared_ptr<Object> owner = object.weak_from_this().lock();
    if (!owner) return false;
    // The pointer handed over shares the owner's count but holds the start of the complete object,
    // which matches the exact type passed beside it. The store function judges by that type
    // whether the slot can take the object, and StoreObject returns its answer.
    return slot.Storage()->store(const_cast<void*>(slot.Slot()), std::shared_ptr<void>(owner, dynamic_cast<void*>(&object)),
                                 System::Type::Of(typeid(object)));
  }

  bool AssignScalar(const System::ValueRef& slot, const System::Type& type, const Json& value, std::string& problem) {
    using System::ScalarKind;
    // The JSON value is first boxed in a wide type, such as double or a 64-bit integer, and
    // slot.Assign brings it to the field's real type. A false result from there becomes the "does
    // not fit" message at the end.
    System::Boxed boxed;
    const ScalarKind kind = type.Scalar();
    if (kind == ScalarKind::Boolean) {
      if (!value.is_boolean()) return Expected(problem, "a boolean", value);
      boxed = System::Boxed(value.get<bool>());
    } else if (kind == ScalarKind::String) {
      if (!value.is_string()) return Expected(problem, "a text", value);
      boxed = System::Boxed(value.get<std::string>());
    } else if (kind == ScalarKind::Enum && value.is_string()) {
      std::int64_t number = 0;
      if (!EnumValue(type, value.get<std::string>(), number)) {
        problem = "'" + value.get<std::string>() + "' is not a value of " + type.FullName();
        return false;
      }
      boxed = System::Boxed(static_cast<long long>(number));
    } else if (kind == ScalarKind::Single || kind == ScalarKind::Double) {
      if (!value.is_number()) return Expected(problem, "a number", value);
      boxed = System::Boxed(value.get<double>());
    } else if (value.is_number_unsigned()) {
      // The parser stores non-negative integers as unsigned, and is_number_integer is true for
      // those as well, so this branch must come before the signed one. It keeps numbers above
      // 9223372036854775807 intact. Enumerations given by number pass through these branches too.
      boxed = System::Boxed(static_cast<unsigned long long>(value.get<std::uint64_t>()));
    } else if (value.is_number_integer()) {
      boxed = System::Boxed(static_cast<long long>(value.get<std::int64_t>()));
    } else if (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>() &&
               std::fabs(value.get<double>()) < 9.2e18) {
      // Whole numbers written as floats, such as 3.0 or 1e3, are accepted, while 2.5 differs from
      // its truncated value and ends in the error below. The limit of 9.2e18 lies just under 2^63,
      // about 9.223e18, from where on the cast to long long would be undefined.
      boxed = System::Boxed(static_cast<long long>(value.get<double>()));
    } else {
      return Expected(problem, kind == ScalarKind::Enum ? "a value name or number" : "a whole number", value);
    }
    if (slot.Assign(boxed)) return true;
    problem = value.dump() + " does not fit a " + type.FullName();
    return false;
  }

  // An enumeration value by name; a flags value may join names with ','.
  static bool EnumValue(const System::Type& type, const std::string& text, std::int64_t& out) {
    out = 0;
    // For a flags type with Read = 1 and Write = 2, "Read, Write" gives "Read" and moves start to
    // 5, then gives "Write" after trimming and moves start to 12. That is past the size of 11, so
    // the loop ends with 1 | 2 = 3.
    std::size_t start = 0;
    do {
      std::size_t end = text.find(',', start);
      if (end == std::string::npos) end = text.size();
      std::string_view part = std::string_view(text).substr(start, end - start);
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
      std::int64_t value = 0;
      if (!type.TryGetEnumValue(part, value)) return false;
      out |= value;
      start = end + 1;
    } while (start <= text.size() && Any(type.Flags() & System::TypeFlags::FlagsEnum));
    // start lies past the end when the last name has been used up. For a type without the flags
    // mark the loop runs once, so "A,B" leaves start at 2 with a size of 3 and is refused.
    return start > text.size();
  }

  template <class V>
  static bool Store(const System::ValueRef& slot, const std::optional<V>& value) {
    // An empty value means that its reader has already written the problem text. The cast below
    // needs the slot's type to be exactly V, which AssignValue has compared by type id.
    if (!value) return false;
    *static_cast<V*>(slot.Address()) = *value;
    return true;
  }

  static bool Expected(std::string& problem, std::string_view what, const Json& value) {
    // Returns false in every case, so a caller can report and fail in one return statement.
    // Element works the same way.
    problem = "expects " + std::string(what) + ", found " + std::string(JsonKind(value));
    return false;
  }

  static bool Element(std::string& problem, std::size_t index) {
    // Puts the index in front of the inner text, so a nested list reads from the outside in:
    // "element 2: element 0: ...".
    problem = System::Format("element {0}: {1}", index, problem);
    return false;
  }

  // ---- Math values: [x, y, z] or {"x": .., "y": .., "z": ..}

  static std::optional<std::vector<float>> Numbers(const Json& value, std::initializer_list<const char*> names,
                                                    std::string& problem) {
    std::vector<float> out;
    if (value.is_array()) {
      if (value.size() != names.size()) {
        problem = System::Format("expects {0} numbers, found {1}", names.size(), value.size());
        return std::nullopt;
      }
      for (const Json& n : value) {
        if (!n.is_number()) {
          Expected(problem, "numbers", n);
          return std::nullopt;
        }
        out.push_back(n.get<float>());
      }
      return out;
    }
    if (value.is_object()) {
      for (const char* name : names) {
        const auto it = value.find(name);
        // A component left out counts as 0, so {"y": 2} read as a Vector3 is 0, 2, 0. A component
        // that is not a number also gives 0 here, but the loop below then refuses the whole value.
        out.push_back(it != value.end() && it->is_number() ? it->get<float>() : 0.0f);
      }
      for (const auto& [key, item] : value.items()) {
        bool known = false;
        for (const char* name : names) known = known || key == name;
        if (!known || !item.is_number()) {
          problem = "unknown or non-numeric component '" + key + "'";
          return std::nullopt;
        }
      }
      return out;
    }
    Expected(problem, "an array of numbers", value);
    return std::nullopt;
  }

  static std::optional<Vector3> ReadVector3(const Json& value, std::string& problem) {
    auto n = Numbers(value, {"x", "y", "z"}, problem);
    if (!n) return std::nullopt;
    return Vector3{(*n)[0], (*n)[1], (*n)[2]};
  }

  static std::optional<Vector2> ReadVector2(const Json& value, std::string& problem) {
    auto n = Numbers(value, {"x", "y"}, problem);
    if (!n) return std::nullopt;
    return Vector2{(*n)[0], (*n)[1]};
  }

  // [x, y, z, w], {"x", "y", "z", "w"}, or Euler angles in degrees: [x, y, z] or {"euler": [x, y, z]}.
  static std::optional<Quaternion> ReadQuaternion(const Json& value, std::string& problem) {
    std::optional<Vector3> euler;
    // The number of entries decides the meaning: three are Euler angles, so [0, 90, 0] is 90
    // degrees about y, and four are the quaternion itself. An array of any other length goes on to
    // Numbers, which reports for example "expects 4 numbers, found 2".
    if (value.is_array() && value.size() == 3) {
      euler = ReadVector3(value, problem);
      if (!euler) return std::nullopt;
    } else if (value.is_object() && value.contains("euler")) {
      if (value.size() != 1) {
        problem = "Euler angles are given alone: {\"euler\": [x, y, z]}";
        return std::nullopt;
      }
      euler = ReadVector3(value["euler"], problem);
      if (!euler) return std::nullopt;
    }
    if (euler) return Quaternion::Euler(euler->x, euler->y, euler->z);
    auto n = Numbers(value, {"x", "y", "z", "w"}, problem);
    if (!n) return std::nullopt;
    // Components written by hand need not have length 1, so they are scaled to it: [0, 0, 0, 2]
    // becomes [0, 0, 0, 1].
    return Quaternion{(*n)[0], (*n)[1], (*n)[2], (*n)[3]}.Normalized();
  }

  std::string source_;
  // True keeps the file's objects outside the scenes and lets an unnamed root take its name from
  // source_.
  bool prefab_;
  // Plain pointers that own nothing, used during one read. A nested prefab load has its own Reader
  // and therefore its own table.
  std::map<std::int64_t, Object*> ids_;
  std::vector<Pending> pending_;
};

// The parsed file, or none with an error line.
std::optional<Json> Parse(std::string_view text, std::string_view source) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& error) {
    Debug::LogError(System::Format("Content file '{0}' is not valid JSON: {1}", std::string(source), std::string(error.what())));
    return std::nullopt;
  }
}

bool IsScene(const Json& file) { return file.is_object() && file.contains("objects"); }
bool IsPrefab(const Json& file) { return file.is_object() && file.contains("root"); }

GameObject* ReadPrefab(std::string_view text, std::string_view source, const std::function<void(GameObject&)>& made) {
  const std::optional<Json> file = Parse(text, source);
  if (!file) return nullptr;
  if (!IsPrefab(*file)) {
    Debug::LogError(System::Format("Content file '{0}' is not a prefab: its top level must be an object with \"root\".",
                                   std::string(source)));
    return nullptr;
  }
  // Set inside the lambda, which captures this variable and the parsed file by reference, so
  // Deferred has to run it before it returns.
  GameObject* root = nullptr;
  // Prefabs are held outside the scenes: nothing of them wakes.
  World::Get().Deferred([&] { root = Reader(std::string(source), true).ReadPrefab(*file, made); });
  return root;
}

}  // namespace

// Keeps the pointer without owning it, so the registry must outlive its use here. Null makes
// FindType go back to the program's own registry.
void Content::UseRegistry(const System::TypeRegistry* registry) { State().registry = registry; }

const System::Type* Content::FindType(std::string_view name) {
  // A name with a comma goes to System::Type::GetType and bypasses the registry set by
  // UseRegistry.
  if (name.find(',') != std::string_view::npos) return System::Type::GetType(name);
  const System::TypeRegistry* registry = State().registry;
  if (!registry && System::TypeRegistry::IsProgramLoaded()) registry = &System::TypeRegistry::Program();
  if (!registry) return nullptr;
  for (const System::Module& module : registry->Modules()) {
    for (const System::Type* type : module.GetTypes()) {
      // Compares full names, so a type in a namespace is not found by its short name. If two
      // modules have the same full name, the earlier module in the registry wins.
      if (type->FullName() == name) return type;
    }
  }
  return nullptr;
}

bool Content::LoadSceneObjects(std::string_view resourcePath) {
  const std::optional<std::string> text = Resources::LoadText(resourcePath);
  if (!text) {
    Debug::LogError(System::Format("Content file '{0}' was not found.", std::string(resourcePath)));
    return false;
  }
  return LoadSceneObjectsFromText(*text, resourcePath);
}

bool Content::LoadSceneObjectsFromText(std::string_view text, std::string_view source) {
  const std::optional<Json> file = Parse(text, source);
  if (!file) return false;
  if (!IsScene(*file)) {
    Debug::LogError(System::Format("Content file '{0}' is not a scene: its top level must be an object with \"objects\".",
                                   std::string(source)));
    return false;
  }
  // Problems with single entries are logged by the Reader and do not change the result: true says
  // that the text was a scene file and has been read.
  World::Get().Deferred([&] { Reader(std::string(source), false).ReadScene(*file); });
  return true;
}

GameObject* Content::LoadPrefab(std::string_view resourcePath) {
  ContentState& state = State();
  // The cache must be asked before the loading set. While a prefab's fields are being set it is in
  // both, and a reference to itself has to succeed. While its objects are still being made it is
  // in the loading set alone, so an instance of itself is refused.
  if (const auto it = state.prefabs.find(resourcePath); it != state.prefabs.end()) {
    if (GameObject* prefab = it->second.Get()) return prefab;
    state.prefabs.erase(it);
  }
  if (state.loading.contains(resourcePath)) {
    Debug::LogError(System::Format("Content file '{0}' holds an instance of itself.", std::string(resourcePath)));
    return nullptr;
  }
  const std::optional<std::string> text = Resources::LoadText(resourcePath);
  // Returns null without a message; the Reader reports a missing prefab itself, together with the
  // place that asked for it.
  if (!text) return nullptr;
  const std::string path(resourcePath);
  state.loading.insert(path);
  GameObject* root = nullptr;
  try {
    // The root enters the cache from inside the read, through the callback, and not after
    // ReadPrefab returns. insert_or_assign replaces an entry already there for the path.
    root = ReadPrefab(*text, path, [&](GameObject& made) { State().prefabs.insert_or_assign(path, Ref<GameObject>(made)); });
  } catch (...) {
    // The path is removed on both ways out. If it stayed after an exception, a later load of the
    // same file would be refused as an instance of itself.
    State().loading.erase(path);
    throw;
  }
  State().loading.erase(path);
  return root;
}

// Without a callback the result is not cached, so each call builds a new prefab from the text, and
// source serves as the name in messages and for an unnamed root.
GameObject* Content::LoadPrefabFromText(std::string_view text, std::string_view source) { return ReadPrefab(text, source, nullptr); }

std::shared_ptr<Texture2D> Content::LoadTexture(std::string_view resourcePath) {
  ContentState& state = State();
  // Callers with the same path share one texture object, so a change made through one is seen by
  // the others. Failures are not remembered: a path that could not be loaded is tried again next
  // time.
  if (const auto it = state.textures.find(resourcePath); it != state.textures.end()) return it->second;
  const std::shared_ptr<const TextAsset> file = Resources::Load(resourcePath);
  if (!file) return nullptr;
  const std::optional<DecodedImage> image = ImageConversion::Decode(file->Bytes());
  if (!image) {
    Debug::LogError(System::Format("Content: the texture '{0}' is not a whole PNG or JPG picture.", std::string(resourcePath)));
    return nullptr;
  }
  auto texture = Texture2D::Create(LastPathPart(resourcePath), image->width, image->height);
  state.textures.emplace(std::string(resourcePath), texture);
  return texture;
}

namespace {

std::optional<Color> ReadColor(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  // Starts as opaque white, so a channel left out counts as 1: {"r": 0.5} gives 0.5, 1, 1, 1. One
  // unknown key or non-number refuses the whole colour.
  Color color(1.0f, 1.0f, 1.0f, 1.0f);
  for (const auto& [key, item] : value.items()) {
    if (!item.is_number()) return std::nullopt;
    const float v = item.get<float>();
    if (key == "r") {
      color.r = v;
    } else if (key == "g") {
      color.g = v;
    } else if (key == "b") {
      color.b = v;
    } else if (key == "a") {
      color.a = v;
    } else {
      return std::nullopt;
    }
  }
  return color;
}

}  // namespace

std::shared_ptr<Material> Content::LoadMaterial(std::string_view resourcePath) {
  ContentState& state = State();
  if (const auto it = state.materials.find(resourcePath); it != state.materials.end()) return it->second;
  const std::optional<std::string> text = Resources::LoadText(resourcePath);
  if (!text) return nullptr;
  const std::string path(resourcePath);
  // With the last argument false, the parser returns a discarded value on bad JSON and does not
  // throw; the next line tests for that before it looks at any key.
  const Json file = Json::parse(*text, nullptr, false);
  if (file.is_discarded() || !file.is_object() || !file.contains("material") || !file["material"].is_object()) {
    Debug::LogError(System::Format("Content file '{0}' is not a material file.", path));
    return nullptr;
  }
  const Json& data = file["material"];
  // Logs and lets the loading go on, so a material with a bad entry is still made, returned and
  // cached with the entries that fit.
  auto bad = [&](const std::string& what) { Debug::LogError(System::Format("Content file '{0}': {1}.", path, what)); };
  std::string name = LastPathPart(path);
  if (const auto it = data.find("name"); it != data.end()) {
    if (it->is_string()) {
      name = it->get<std::string>();
    } else {
      bad("'name' expects a text");
    }
  }
  auto material = Material::Create(name);
  for (const auto& [key, item] : data.items()) {
    if (key == "name") continue;
    if (key == "color") {
      if (const auto color = ReadColor(item)) {
        material->SetColor(*color);
      } else {
        bad("'color' expects {\"r\", \"g\", \"b\", \"a\"} numbers");
      }
    } else if ((key == "floats" || key == "colors" || key == "textures") && item.is_object()) {
      for (const auto& [property, entry] : item.items()) {
        if (key == "floats" && entry.is_number()) {
          material->SetFloat(property, entry.get<float>());
        } else if (key == "colors" && ReadColor(entry)) {
          // The condition has already read this entry once with success, so the optional holds a
          // colour here.
          material->SetColor(property, *ReadColor(entry));
        } else if (key == "textures" && entry.is_string()) {
          // Goes through the texture cache, so materials that name the same path share one
          // texture.
          if (auto texture = LoadTexture(entry.get<std::string>())) {
            material->SetTexture(property, std::move(texture));
          } else {
            bad("the texture '" + entry.get<std::string>() + "' of '" + property + "' cannot be loaded");
          }
        } else {
          bad("'" + key + "/" + property + "' does not fit");
        }
      }
    } else {
      bad("unknown key '" + key + "'");
    }
  }
  state.materials.emplace(path, material);
  return material;
}

// Drops the caches' own references; a texture or material still held elsewhere lives on. It also
// empties the set that stops a prefab from containing itself, so it must not be called while a
// load is running.
void Content::Reset() {
  ContentState& state = State();
  state.registry = nullptr;
  state.prefabs.clear();
  state.loading.clear();
  state.textures.clear();
  state.materials.clear();
}

GameObject* Resources::LoadPrefab(std::string_view path) { return Content::LoadPrefab(path); }

}  // namespace Engine
