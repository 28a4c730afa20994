#pragma once
// Scenes and scene loading.
//
// The build list names the scenes the player can load, each with a builder: a function
// that fills a new scene with objects, or a scene file whose objects it makes. The first
// entry is build index 0, the scene the player loads when it boots.
//
// Loading (`LoadScene`) happens at the start of the next frame, in the order asked:
// - Single mode unloads every loaded scene first (their objects get OnDisable and
//   OnDestroy), except the engine's "DontDestroyOnLoad" scene, whose objects survive.
// - The new scene becomes the active scene when loaded in single mode, then its builder
//   runs. Awake and OnEnable of the objects it made run after the builder, in the order the
//   components were added; then `SceneLoaded` is raised. Start follows in the frame.
// Loading an index or a name that is not in the build list writes an error line and loads
// nothing.
//
// New objects go to the active scene. Before any scene exists, an empty scene "Untitled"
// (build index -1) is made for them; it is unloaded by the first single-mode load.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Platform/Engine/Scene.h"
#include "Platform/Runtime/Event.h"

namespace Engine {

class GameObject;

enum class LoadSceneMode : std::int32_t { Single = 0, Additive = 1 };

using SceneBuilder = std::function<void(Scene)>;

class SceneManager {
 public:
  // Appends a scene to the build list; returns its build index.
  static std::int32_t AddToBuild(std::string name, SceneBuilder builder);
  // Appends the scene of a scene file (a content file at a resource path, see Content.h),
  // named after the path's last part ("Scenes/Game" is the scene "Game"); the file is read
  // each time the scene loads. Returns its build index.
  static std::int32_t AddSceneFileToBuild(std::string resourcePath);
  static std::int32_t SceneCountInBuildSettings();

  // A new empty, loaded scene (build index -1). A loaded scene of that name already
  // existing throws `System::ArgumentException`.
  static Scene CreateScene(const std::string& name);
  static Scene GetActiveScene();
  // Makes a loaded scene the target of new objects; false for an invalid or unloaded scene.
  static bool SetActiveScene(Scene scene);
  // The first loaded scene of that name, or an invalid scene.
  static Scene GetSceneByName(std::string_view name);
  // The loaded scenes in load order, without the "DontDestroyOnLoad" scene.
  static std::int32_t SceneCount();
  static Scene GetSceneAt(std::int32_t index);

  static void LoadScene(std::int32_t buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

  // Moves a root object (with its children) to another loaded scene; an object that is not
  // a root, or an invalid scene, is refused with an error line.
  static void MoveGameObjectToScene(GameObject& obj, Scene scene);

  // Raised when a scene from the build list has loaded (after its objects' Awake/OnEnable).
  static System::Event<Scene, LoadSceneMode>& SceneLoaded();
};

}  // namespace Engine
