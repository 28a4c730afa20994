#pragma once
// Content files: scenes and prefabs written as JSON resources (the format is in
// docs/engine.md). Components are made by the factory of the type the file names (its
// registered C# full name) and their fields are set through the field descriptors;
// objects and components of one file refer to each other by local ids, to prefabs by
// resource path.
//
//   Engine::SceneManager::AddSceneFileToBuild("Scenes/Game");           // the scene "Game"
//   Engine::GameObject* bullet = Engine::Resources::Load<Engine::GameObject>("Prefabs/Bullet");
//   Engine::Object::Instantiate(*bullet, position, rotation);
//
// A file that is not valid JSON, or whose top level is neither a scene nor a prefab, is an
// error line and makes nothing. Inside a valid file every problem (an unknown component
// type, a field the type does not have, a value that does not fit, an unknown id) is an
// error line naming the file, the object and the component; the rest of the file loads.
// Main thread only.

#include <memory>
#include <string_view>

namespace System {
class Type;
class TypeRegistry;
}  // namespace System

namespace Engine {

class GameObject;
class Material;
class Texture2D;

class Content {
 public:
  // The registry whose types content files name; null goes back to the program's registry
  // (used once it is loaded). The registry must outlive its use; Player::Reset() forgets it.
  static void UseRegistry(const System::TypeRegistry* registry);
  // The type a content file names: "Namespace.Type" (the first type of that full name in
  // the registry's modules, in their order) or "Namespace.Type, Module". Null when none.
  static const System::Type* FindType(std::string_view name);

  // Makes the objects of the scene file at a resource path in the scene being built (inside
  // a scene builder) or else in the active scene; they wake when the builder ends, or when
  // the file is done. False, with an error line, when the file is missing or not a scene.
  static bool LoadSceneObjects(std::string_view resourcePath);
  // The same from a text; `source` names it in error lines.
  static bool LoadSceneObjectsFromText(std::string_view text, std::string_view source);

  // The prefab of the prefab file at a resource path: loaded once per path and held outside
  // the scenes (see GameObject::CreatePrefab); null when the resource is missing (no error
  // line: callers say what they missed) or the file is not a prefab (an error line).
  static GameObject* LoadPrefab(std::string_view resourcePath);
  // A new prefab from a text (not kept for reuse); null, with an error line, when it is not
  // a prefab file.
  static GameObject* LoadPrefabFromText(std::string_view text, std::string_view source);

  // The texture of a picture resource (a PNG or JPG file, "<path>.png" or "<path>.jpg"):
  // named after the file, of the picture's size; one texture per path, kept until the reset.
  // Null when the resource is missing (no error line: callers say what they missed) or is not
  // a whole PNG or JPG picture (an error line).
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view resourcePath);
  // The material of a material file, one material per path shared by everything that names
  // it, kept until the reset:
  //   {"material": {"name": "LevelPalette", "color": {"r": 1, "g": 1, "b": 1, "a": 1},
  //                 "floats": {"_Glossiness": 0.2}, "colors": {"_EmissionColor": {...}},
  //                 "textures": {"_Texture2D": "Textures/Palettes/Palette_01"}}}
  // (every key optional; the name defaults to the file's). Null when the resource is missing
  // (no error line); a file that is not a material file is an error line and null; a bad
  // entry inside one (a texture that cannot be loaded, a value that does not fit) is an error
  // line and the rest of the material is kept.
  static std::shared_ptr<Material> LoadMaterial(std::string_view resourcePath);

  // Forgets loaded prefabs (they stay until destroyed or the engine resets), textures,
  // materials and the registry.
  static void Reset();
};

}  // namespace Engine
