// Scenes: the build list and its builders, single and additive loads, kept-alive objects,
// created scenes and scene handles.

#include <gtest/gtest.h>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Scene.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::LoadSceneMode;
using Engine::LogType;
using Engine::Object;
using Engine::Player;
using Engine::Ref;
using Engine::Scene;
using Engine::SceneManager;

// Drives scene loading through a small build list and checks which scenes and objects survive.
// LoadScene only queues a request that is carried out at the start of the next frame, so tests
// call Player::Tick or Frame before they look at the result, while Player::Boot loads the first
// scene at once. Probe components write their lifecycle calls to a journal, which shows the order
// of destruction, creation and updates. Scene handles and Ref are used to see that something is
// gone, since both can be asked after their target was unloaded.
class Scenes : public EngineTest {
 protected:
  // Build list: "Boot" (index 0) with a kept-alive manager and a plain object, "Game" (1)
  // with one object.
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::AddToBuild("Boot", [](Scene) {
      GameObject& manager = GameObject::Create("Manager");
      manager.AddComponent<Probe>();
      // Moves the manager out while the scene is still being built, so "Boot" ends up with
      // "Splash" as its single root.
      Object::DontDestroyOnLoad(manager);
      GameObject::Create("Splash").AddComponent<Probe>();
    });
    SceneManager::AddToBuild("Game", [](Scene) { GameObject::Create("Level").AddComponent<Probe>(); });
  }
};

TEST_F(Scenes, ASingleLoadDestroysThePreviousSceneButKeptAliveObjects) {
  Player::Boot();
  Scene boot = SceneManager::GetActiveScene();
  ASSERT_EQ(boot.Name(), "Boot");
  ASSERT_EQ(boot.RootCount(), 1u);
  EXPECT_EQ(boot.GetRootGameObjects()[0]->GetName(), "Splash") << "the manager moved to the kept-alive scene";
  // Uses up the Start calls of the first scene, so that the next frame lists a Start for "Level"
  // alone.
  Player::Tick();

  std::vector<std::string> loaded;
  SceneManager::SceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded.push_back(s.Name()); });
  SceneManager::LoadScene(1);
  EXPECT_TRUE(boot.IsValid()) << "the load waits for the next frame";
  // The load runs at the start of the frame: Splash goes, Level wakes, then the frame.
  EXPECT_EQ(Frame(), (Lines{"Splash.OnDisable", "Splash.OnDestroy", "Level.Awake", "Level.OnEnable", "Level.Start",
                              "Manager.Update", "Level.Update", "Manager.LateUpdate", "Level.LateUpdate"}));
  EXPECT_EQ(loaded, (Lines{"Game"}));
  // The handle outlives its scene and reports itself invalid.
  EXPECT_FALSE(boot.IsValid());
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
  EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(Scenes, KeptAliveObjectsLiveInTheirOwnScene) {
  Player::Boot();
  GameObject* manager = nullptr;
  for (auto* obj : SceneManager::GetActiveScene().GetRootGameObjects()) EXPECT_NE(obj->GetName(), "Manager");
  // The kept-alive scene is not among the loaded scenes, but the object knows it.
  Probe::On("Manager.Update", [&](Probe& p) { manager = &p.GetGameObject(); });
  Player::Tick();
  ASSERT_NE(manager, nullptr);
  Scene kept = manager->GetScene();
  EXPECT_EQ(kept.Name(), "DontDestroyOnLoad");
  EXPECT_TRUE(kept.IsLoaded());
  EXPECT_EQ(kept.RootCount(), 1u);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  // The kept-alive scene counts as loaded, but it can't be made the active one and SceneCount
  // leaves it out.
  EXPECT_FALSE(SceneManager::SetActiveScene(kept));
}

TEST_F(Scenes, TheBuilderRunsBeforeAnyAwakeAndTheSceneIsLoadedAfter) {
  Lines seen;
  SceneManager::AddToBuild("Probe", [&](Scene scene) {
    GameObject::Create("X").AddComponent<Probe>();
    GameObject::Create("Y").AddComponent<Probe>();
    // Both probes exist by now, yet the journal is empty: Awake is held back until the builder
    // returns, then runs in creation order, X before Y. A builder may therefore finish wiring its
    // objects before any of them wakes.
    seen.push_back("built, loaded=" + std::string(scene.IsLoaded() ? "yes" : "no") + ", awake so far " +
                   std::to_string(Journal().size()));
  });
  SceneManager::LoadScene("Probe");
  Player::Tick();
  EXPECT_EQ(seen, (Lines{"built, loaded=no, awake so far 0"}));
  EXPECT_EQ(Probe::Calls("Awake"), (Lines{"X", "Y"}));
  EXPECT_TRUE(SceneManager::GetActiveScene().IsLoaded());
}

TEST_F(Scenes, AnAdditiveLoadKeepsTheLoadedScenesAndTheActiveOne) {
  Player::Boot();
  Scene boot = SceneManager::GetActiveScene();
  SceneManager::LoadScene("Game", LoadSceneMode::Additive);
  Player::Tick();
  EXPECT_TRUE(boot.IsValid());
  EXPECT_EQ(SceneManager::GetActiveScene(), boot);
  ASSERT_EQ(SceneManager::SceneCount(), 2);
  // Scenes are listed in load order, so "Boot" stays at 0 and "Game" follows at 1.
  EXPECT_EQ(SceneManager::GetSceneAt(1).Name(), "Game");
  EXPECT_TRUE(Probe::Calls("OnDestroy").empty());
}

TEST_F(Scenes, UnknownScenesAreRefusedWithAnError) {
  Player::Boot();
  Scene boot = SceneManager::GetActiveScene();
  // The build list holds indices 0 and 1, so 7 and -1 are both out of range. With the unknown name
  // that makes three errors, and the tick shows that no refused request was left waiting.
  SceneManager::LoadScene(7);
  SceneManager::LoadScene(-1);
  SceneManager::LoadScene("Nowhere");
  Player::Tick();
  EXPECT_EQ(log.Messages(LogType::Error).size(), 3u);
  EXPECT_TRUE(log.Contains(LogType::Error, "Scene 'Nowhere' couldn't be loaded because it is not in the build list."));
  EXPECT_EQ(SceneManager::GetActiveScene(), boot);
}

TEST_F(Scenes, CreatedScenesAreLoadedAndGoWithTheNextSingleLoad) {
  Player::Boot();
  // Unlike LoadScene, this takes effect immediately, without a frame. The new scene gets build
  // index -1 and does not become active, so the object created below still lands in "Boot".
  Scene core = SceneManager::CreateScene("Core");
  EXPECT_TRUE(core.IsValid());
  EXPECT_TRUE(core.IsLoaded());
  EXPECT_EQ(core.BuildIndex(), -1);
  EXPECT_EQ(SceneManager::GetSceneByName("Core"), core);
  EXPECT_THROW(SceneManager::CreateScene("Core"), System::ArgumentException);

  GameObject& obj = GameObject::Create("Host");
  EXPECT_EQ(obj.GetScene().Name(), "Boot") << "new objects go to the active scene";
  SceneManager::MoveGameObjectToScene(obj, core);
  EXPECT_EQ(obj.GetScene(), core);
  EXPECT_EQ(core.RootCount(), 1u);

  // Taken while the object is alive; the Ref turns false once it is destroyed, whereas the plain
  // reference must not be used after the load.
  Ref<GameObject> host = obj;
  // A single load unloads every loaded scene, not only the active one, so "Core" goes too and
  // takes "Host" with it.
  SceneManager::LoadScene(1);
  Player::Tick();
  EXPECT_FALSE(core.IsValid());
  EXPECT_FALSE(host);
  EXPECT_EQ(core.Name(), "");
  // A failed lookup returns a default Scene, equal to any other empty handle, and does not throw.
  EXPECT_EQ(SceneManager::GetSceneByName("Core"), Scene());
}

TEST_F(Scenes, OnlyRootsCanBeKeptAliveOrMoved) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C");
  child.GetTransform().SetParent(&parent.GetTransform());
  // Refused with a warning, and the child stays in its parent's scene. The move to another scene
  // below is refused as well, but logged as an error.
  Object::DontDestroyOnLoad(child);
  EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
  EXPECT_EQ(child.GetScene(), parent.GetScene());
  SceneManager::MoveGameObjectToScene(child, SceneManager::CreateScene("Other"));
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
  EXPECT_EQ(child.GetScene(), parent.GetScene());

  // Keeping a component alive keeps its (root) object, children included.
  Object::DontDestroyOnLoad(parent.GetTransform());
  EXPECT_EQ(parent.GetScene().Name(), "DontDestroyOnLoad");
  EXPECT_EQ(child.GetScene(), parent.GetScene());
}

TEST_F(Scenes, ObjectsMadeBeforeAnySceneGoToAnUntitledScene) {
  EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
  // With no scene present, creating an object makes one for it to live in, so there is no need to
  // load a scene first.
  GameObject& early = GameObject::Create("Early");
  EXPECT_EQ(early.GetScene().Name(), "Untitled");
  EXPECT_EQ(early.GetScene().BuildIndex(), -1);
  Ref<GameObject> ref = early;
  Player::Boot();
  EXPECT_FALSE(ref) << "the first single load unloads it";
  EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(Scenes, AnInvalidSceneReadsEmpty) {
  Scene none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(none.IsLoaded());
  EXPECT_EQ(none.BuildIndex(), -1);
  EXPECT_TRUE(none.GetRootGameObjects().empty());
  // With nothing loaded even index 0 is out of range, and this throws, whereas the queries on an
  // empty handle return neutral values.
  EXPECT_THROW(SceneManager::GetSceneAt(0), System::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Velmarin::Testing
