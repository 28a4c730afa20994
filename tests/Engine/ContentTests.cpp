// Content files: scenes from the build list and prefabs from the resources, their
// components and field values, references by id and by prefab path, and what a faulty
// file gives.

#include <gtest/gtest.h>

#include <string>

#include "Platform/Engine/LayerMask.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/TagManager.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "tests/Engine/TestComponents.h"

namespace Velmarin::Testing {
namespace {

using Engine::Content;
using Engine::GameObject;
using Engine::LogType;
using Engine::Object;
using Engine::Player;
using Engine::Resources;
using Engine::SceneManager;
using Engine::Vector3;

// Checks how JSON content files turn into scene objects and prefabs. Texts are registered under
// resource paths in place of files; a test then boots the player on a scene from the build list,
// loads a prefab through the resources, or hands a text directly to the content loader. It
// compares the resulting objects and field values, the journal of script calls and the exact error
// lines. The two texts here work together: the scene uses the bullet prefab both as a reference
// and as an instance, so the prefab has to be registered before the scene loads.
constexpr const char* BulletPrefab = R"({
  "root": {
    "tag": "Bullet",
    "layer": "Projectiles",
    "components": [
      {"id": 1, "type": "Engine.Tests.Walker", "fields": {
        "speed": 10,
        "title": "bullet",
        "target": {"ref": 2},
        "partner": {"ref": 1},
        "link": {"label": "self", "target": {"prefab": "Prefabs/Bullet"}}
      }}
    ],
    "children": [
      {"id": 2, "name": "Trail", "active": false, "transform": {"position": [0, 0, -0.5]}}
    ]
  }
})";

// The Walker refers to id 12 before that object appears in the text, so references can be resolved
// only once the objects of the file exist. Vectors come as lists and as x/y/z keys, and a key left
// out, like y in "offset", gives 0. A layer may be a number, as here, or a name, as in the bullet
// prefab.
constexpr const char* GameScene = R"({
  "objects": [
    {"id": 10, "name": "Level", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": {"x": 2, "y": 2, "z": 2}},
     "components": [
       {"type": "Engine.Tests.Listener"},
       {"id": 11, "type": "Engine.Tests.Walker", "enabled": false, "fields": {
         "speed": 2.5,
         "hp": 40,
         "stance": "Patrol",
         "offset": {"x": 1, "z": -1},
         "bonus": 5,
         "weights": [0.5, 1],
         "target": {"ref": 12},
         "muzzle": {"ref": 12},
         "waypoints": [{"ref": 10}, {"ref": 12}, null],
         "tuning": {"growth": 0.1, "steps": [1, 2]}
       }}
     ],
     "children": [
       {"id": 12, "name": "Spawn", "tag": "Respawn", "layer": 4, "components": [{"type": "Engine.Tests.Listener"}]}
     ]},
    {"name": "Gun", "components": [{"type": "Engine.Tests.Walker", "fields": {"target": {"prefab": "Prefabs/Bullet"}}}]},
    {"instance": "Prefabs/Bullet", "name": "Placed", "transform": {"position": [0, 5, 0]}}
  ]
})";

class ContentFiles : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The bullet prefab uses this tag and this layer name. Undefined names are reported as errors,
    // so both must exist before a file is loaded, or the tests that expect an empty error log
    // fail.
    Engine::TagManager::AddTag("Bullet");
    Engine::TagManager::SetLayerName(9, "Projectiles");
  }

  static Walker& WalkerOf(GameObject& obj) {
    Walker* walker = obj.GetComponent<Walker>();
    EXPECT_NE(walker, nullptr) << obj.GetName();
    return *walker;
  }
};

TEST_F(ContentFiles, AScenePlacesObjectsComponentsAndFieldsBeforeTheyWake) {
  Resources::RegisterText("Prefabs/Bullet", BulletPrefab);
  Resources::RegisterText("Scenes/Game", GameScene);
  // The result is the position in the build list. Position 0 is the scene that booting the player
  // loads.
  EXPECT_EQ(SceneManager::AddSceneFileToBuild("Scenes/Game"), 0);
  Player::Boot();
  // The message after the check is evaluated only on failure, when the list has at least one
  // entry, so front() is never called on an empty list.
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();

  const auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
  // Level, Gun and Placed, in file order; Spawn is a child and not a root.
  ASSERT_EQ(roots.size(), 3u);
  GameObject& level = *roots[0];
  GameObject& spawn = level.GetTransform().GetChild(0).GetGameObject();
  EXPECT_EQ(level.GetName(), "Level");
  EXPECT_EQ(level.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  // A turn of 90 degrees about y takes the forward axis from (0, 0, 1) to (1, 0, 0), up to
  // rounding.
  EXPECT_NEAR((level.GetTransform().Forward() - Vector3{1, 0, 0}).Magnitude(), 0.0f, 1e-5f);
  EXPECT_EQ(level.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(spawn.GetName(), "Spawn");
  EXPECT_EQ(spawn.GetTag(), "Respawn");
  EXPECT_EQ(spawn.GetLayer(), 4);

  Walker& walker = WalkerOf(level);
  EXPECT_FALSE(walker.IsEnabled());
  EXPECT_EQ(walker.speed, 2.5f);
  EXPECT_EQ(walker.health, 40) << "by its former name";
  EXPECT_EQ(walker.stance, Stance::Patrol);
  EXPECT_EQ(walker.offset, (Vector3{1, 0, -1}));
  EXPECT_EQ(walker.bonus, 5);
  EXPECT_EQ(walker.weights, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(walker.target.Get(), &spawn);
  EXPECT_EQ(walker.muzzle.Get(), &spawn.GetTransform()) << "an object where a component is wanted gives its component";
  // The null in the file keeps its place as an empty reference instead of shortening the list.
  ASSERT_EQ(walker.waypoints.size(), 3u);
  EXPECT_EQ(walker.waypoints[0].Get(), &level);
  EXPECT_EQ(walker.waypoints[2].Get(), nullptr);
  ASSERT_NE(walker.tuning, nullptr);
  EXPECT_EQ(walker.tuning->steps, (std::vector<int>{1, 2}));
  // The component is disabled in the file and still gets its Awake. By then even the reference to
  // Spawn, which stands later in the file, is resolved.
  EXPECT_EQ(walker.speedAtAwake, 2.5f) << "fields are set before Awake";
  EXPECT_TRUE(walker.targetAtAwake);
  // Scripts woke in file order, after the whole file.
  EXPECT_EQ(Probe::Calls("Awake"), (Lines{"Level", "Level.Walker", "Spawn", "Gun.Walker", "Placed.Walker"}));

  // A prefab reference names the prefab held outside the scenes; an instance is a copy.
  GameObject* bullet = Resources::Load<GameObject>("Prefabs/Bullet");
  ASSERT_NE(bullet, nullptr);
  // A prefab reference in a scene makes no copy: it is the very object that loading the path
  // returns.
  EXPECT_EQ(WalkerOf(*roots[1]).target.Get(), bullet);
  GameObject& placed = *roots[2];
  EXPECT_EQ(placed.GetName(), "Placed");
  EXPECT_EQ(placed.GetTransform().LocalPosition(), (Vector3{0, 5, 0}));
  // In the prefab "partner" refers to the Walker itself by id 1. In the instance it must be the
  // instance's own Walker, not the one of the prefab.
  EXPECT_EQ(WalkerOf(placed).partner.Get(), &WalkerOf(placed));
  EXPECT_EQ(WalkerOf(placed).link.target.Get(), &placed) << "the prefab's reference to itself names the instance";
}

TEST_F(ContentFiles, APrefabIsLoadedOnceHeldOutsideTheScenesAndCopiedLive) {
  Resources::RegisterText("Prefabs/Bullet", BulletPrefab);
  GameObject* bullet = Resources::Load<GameObject>("Prefabs/Bullet");
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
  // A second load returns the same object, which is what lets references to a prefab be compared
  // by address.
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Bullet"), bullet);
  // Asking for a component type gives that component from the prefab's root.
  EXPECT_EQ(Resources::Load<Walker>("Prefabs/Bullet"), bullet->GetComponent<Walker>());
  EXPECT_EQ(bullet->GetName(), "Bullet") << "named after its file";
  EXPECT_EQ(bullet->GetTag(), "Bullet");
  // The file gives the layer by name, and the fixture named layer 9 "Projectiles".
  EXPECT_EQ(bullet->GetLayer(), 9);
  EXPECT_TRUE(bullet->IsPrefab());
  EXPECT_EQ(Journal(), Lines{}) << "nothing of a prefab wakes";
  Walker& prefabWalker = WalkerOf(*bullet);
  GameObject& trail = bullet->GetTransform().GetChild(0).GetGameObject();
  // The child is inactive in the file, yet a reference by id still finds it.
  EXPECT_EQ(prefabWalker.target.Get(), &trail);
  EXPECT_EQ(prefabWalker.link.target.Get(), bullet) << "a prefab may name itself";

  GameObject& shot = Object::Instantiate(*bullet, {0, 1, 0}, Engine::Quaternion::Identity());
  Walker& shotWalker = WalkerOf(shot);
  // Just one entry: the Walker of the copy wakes, and the inactive child has no script. A copy
  // made in code gets "(Clone)" after its name, whereas an instance in a content file takes the
  // name written there.
  EXPECT_EQ(Journal(), (Lines{"Bullet(Clone).Walker.Awake"}));
  EXPECT_EQ(shotWalker.speed, 10.0f);
  // References that point inside the copied tree move to the copy's own objects; otherwise all
  // shots would share the prefab's child.
  EXPECT_EQ(shotWalker.target.Get(), &shot.GetTransform().GetChild(0).GetGameObject());
  EXPECT_FALSE(shot.GetTransform().GetChild(0).GetGameObject().ActiveSelf());
  EXPECT_EQ(shotWalker.link.target.Get(), &shot);

  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Missing"), nullptr);
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << "a missing resource is none, the caller reports";
}

TEST_F(ContentFiles, APrefabMayBeAnInstanceOfAnotherButNotOfItself) {
  Resources::RegisterText("Prefabs/Bullet", BulletPrefab);
  // Keys beside "instance" override the copied root: the layer goes from the bullet's 9 to 0 and
  // the name changes, while components and their fields are kept.
  Resources::RegisterText("Prefabs/Heavy", R"({"root": {"instance": "Prefabs/Bullet", "name": "Heavy", "layer": 0}})");
  Resources::RegisterText("Prefabs/Loop", R"({"root": {"instance": "Prefabs/Loop"}})");
  GameObject* heavy = Resources::Load<GameObject>("Prefabs/Heavy");
  ASSERT_NE(heavy, nullptr);
  EXPECT_TRUE(heavy->IsPrefab());
  EXPECT_EQ(heavy->GetName(), "Heavy");
  EXPECT_EQ(heavy->GetLayer(), 0);
  EXPECT_EQ(WalkerOf(*heavy).link.target.Get(), heavy) << "the copy's reference to its own root";
  // Copying one prefab into another wakes no scripts either.
  EXPECT_EQ(Journal(), Lines{});

  // Loading this prefab would need the same prefab while it is still being loaded. That is
  // detected and gives null with an error instead of an endless recursion.
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Loop"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Content file 'Prefabs/Loop' holds an instance of itself."));
}

TEST_F(ContentFiles, AFileThatIsNotJsonOrNotOfItsKindMakesNothing) {
  struct Case {
    const char* text;
    const char* expectedStart;
  };
  // The first text breaks JSON with a trailing comma and a missing bracket. The other two are
  // valid JSON but no prefab: a plain list, and an object with a scene's "objects" where a prefab
  // has "root".
  const Case cases[] = {
      {R"({"root": {"name": "A",})", "Content file 'Prefabs/Bad' is not valid JSON: "},
      {R"([1, 2])", "Content file 'Prefabs/Bad' is not a prefab"},
      {R"({"objects": []})", "Content file 'Prefabs/Bad' is not a prefab"},
  };
  for (const Case& c : cases) {
    log.Clear();
    // Registering again replaces the text under the same path. The second case gets an error of
    // its own, so a failed load is not remembered.
    Resources::RegisterText("Prefabs/Bad", c.text);
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Bad"), nullptr) << c.text;
    const auto errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    // Only the start is compared, because the JSON parser's own detail follows it.
    EXPECT_TRUE(errors[0].starts_with(c.expectedStart)) << errors[0];
  }

  // A scene whose file is broken or missing loads empty.
  Resources::RegisterText("Scenes/Broken", "{\"objects\": [");
  SceneManager::AddSceneFileToBuild("Scenes/Broken");
  SceneManager::AddSceneFileToBuild("Scenes/Missing");
  // The last case of the loop left its error in the log, and the count below is for the two scenes
  // alone.
  log.Clear();
  Player::Boot();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Broken");
  // A scene that fails to load still becomes the active one under its name, just without objects.
  EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0u);
  SceneManager::LoadScene("Missing");
  Player::Tick();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Missing");
  const auto errors = log.Messages(LogType::Error);
  // One for the text cut off in the middle, read at boot, and one for the scene that was never
  // registered.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "Content file 'Scenes/Missing' was not found.");
}

TEST_F(ContentFiles, ProblemsInsideAFileAreReportedAndTheRestLoads) {
  // Valid entries stand beside the faulty ones to show how little is dropped: "title" among the
  // bad fields, Counter after two bad components, and Child next to the stray 7.
  const char* scene = R"({
    "objects": [
      {"id": 1, "name": "Hero", "tag": "Villain", "layer": "Nowhere", "colour": "red",
       "components": [
         {"type": "Game.Missing"},
         {"type": "Engine.Tests.Tuning"},
         {"type": "Engine.Tests.Walker", "fields": {
           "speed": "fast",
           "health": 1.5,
           "stance": "Sleeping",
           "title": "kept",
           "target": {"ref": 99},
           "partner": {"ref": 2},
           "flying": true,
           "cache": 3
         }},
         {"id": 2, "type": "Engine.Tests.Counter"}
       ],
       "children": [{"name": "Child"}, 7]}
    ]
  })";
  // Faults inside the file do not make the load as a whole fail, so the result is true.
  ASSERT_TRUE(Content::LoadSceneObjectsFromText(scene, "Scenes/Faulty"));
  GameObject* hero = GameObject::Find("Hero");
  ASSERT_NE(hero, nullptr);
  // A tag that is not defined leaves the object at "Untagged", and an unknown layer name leaves it
  // on layer 0.
  EXPECT_EQ(hero->GetTag(), "Untagged");
  EXPECT_EQ(hero->GetLayer(), 0);
  EXPECT_NE(hero->GetComponent<Counter>(), nullptr) << "components after a faulty one are made";
  EXPECT_EQ(hero->GetTransform().ChildCount(), 1u);
  Walker& walker = WalkerOf(*hero);
  EXPECT_EQ(walker.title, "kept");
  // "fast" is not a number and 1.5 is not a whole one, so both fields keep the values the Walker
  // starts with, 1 and 100. Nothing is rounded or cut off.
  EXPECT_EQ(walker.speed, 1.0f);
  EXPECT_EQ(walker.health, 100);
  EXPECT_EQ(walker.partner.Get(), nullptr) << "the id names a component that is no Walker";

  // The order matters because the lists are compared whole. Objects, component types and children
  // come first and field values after them, since a field may refer to any id in the file. That is
  // why the stray 7 among the children is reported before "speed", although it stands later in the
  // text.
  const Lines expected = {
      "Content file 'Scenes/Faulty': object 'Hero': the tag 'Villain' is not defined; the object stays \"Untagged\".",
      "Content file 'Scenes/Faulty': object 'Hero': no layer is named 'Nowhere'.",
      "Content file 'Scenes/Faulty': object 'Hero': unknown key 'colour'.",
      "Content file 'Scenes/Faulty': object 'Hero', component Game.Missing: unknown component type 'Game.Missing'; the component is left out.",
      "Content file 'Scenes/Faulty': object 'Hero', component Engine.Tests.Tuning: 'Engine.Tests.Tuning' is not a component type that can be made without arguments; the component is left out.",
      "Content file 'Scenes/Faulty': object 'Hero': an object entry must be a JSON object, found a number.",
      "Content file 'Scenes/Faulty': object 'Hero', component Engine.Tests.Walker: field 'speed': expects a number, found a text.",
      "Content file 'Scenes/Faulty': object 'Hero', component Engine.Tests.Walker: field 'health': expects a whole number, found a number.",
      "Content file 'Scenes/Faulty': object 'Hero', component Engine.Tests.Walker: field 'stance': 'Sleeping' is not a value of Engine.Tests.Stance.",
      "Content file 'Scenes/Faulty': object 'Hero', component Engine.Tests.Walker: field 'target': no object or component of the file has the id 99.",
      "Content file 'Scenes/Faulty': object 'Hero', component Engine.Tests.Walker: field 'partner': the id 2 cannot be stored in a field of type Engine.Tests.Walker.",
      "Content file 'Scenes/Faulty': object 'Hero', component Engine.Tests.Walker: Engine.Tests.Walker has no field 'flying'.",
      "Content file 'Scenes/Faulty': object 'Hero', component Engine.Tests.Walker: the field 'cache' is not stored with its object.",
  };
  EXPECT_EQ(log.Messages(LogType::Error), expected);
}

// Runs on the base fixture, since its files use neither the extra tag nor the extra layer.
TEST_F(ContentTest, ALayoutDocumentNamesItsLayoutAndPanelSettingsByPath) {
  namespace UI = Engine::UIElements;
  // Both labels are of the same type and only the first has the class, so the query below can tell
  // whether classes are read from the layout.
  Resources::RegisterText("UI/Layout", R"({"root": {"name": "Root", "children": [
      {"type": "Label", "name": "first", "classes": ["icon"]}, {"type": "Label", "name": "other"}]}})");
  Resources::RegisterText("UI/Panel", R"({"referenceDpi": 200, "scale": 2})");
  Resources::RegisterText("Scenes/Menu", R"({"objects": [
      {"name": "Menu", "components": [{"type": "Engine.UIElements.UIDocument",
        "fields": {"sourceAsset": "UI/Layout", "panelSettings": "UI/Panel"}}]},
      {"name": "Broken", "components": [{"type": "Engine.UIElements.UIDocument", "fields": {"sourceAsset": "UI/Missing"}}]}]})");
  SceneManager::AddSceneFileToBuild("Scenes/Menu");
  Player::Boot();

  const auto* document = GameObject::Find("Menu")->GetComponent<UI::UIDocument>();
  // Checks the component and its element tree together, since the queries below go through both.
  ASSERT_TRUE(document && document->rootVisualElement());
  // The empty first argument asks for no particular name, so the class alone selects.
  const auto icons = document->rootVisualElement()->Query<UI::Label>({}, "icon");
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0]->name, "first");
  ASSERT_TRUE(document->panelSettings());
  EXPECT_EQ(document->panelSettings()->referenceDpi, 200.0f);
  // The document's elements are in its runtime panel, whose scale divides screen positions.
  const Engine::Vector2 point = UI::RuntimePanelUtils::ScreenToPanel(icons[0]->panel(), {100.0f, 50.0f});
  // The panel's scale is 2: 100 / 2 = 50 and 50 / 2 = 25.
  EXPECT_EQ(point, (Engine::Vector2{50.0f, 25.0f}));
  // A label made on its own belongs to no document and has no runtime panel to convert for, so the
  // call throws instead of returning a point.
  EXPECT_THROW(UI::RuntimePanelUtils::ScreenToPanel(std::make_shared<UI::Label>()->panel(), {1.0f, 1.0f}),
               System::InvalidCastException);

  // The object and its document component are still made; only the element tree is absent.
  EXPECT_FALSE(GameObject::Find("Broken")->GetComponent<UI::UIDocument>()->rootVisualElement());
  EXPECT_FALSE(log.Messages(LogType::Error).empty()) << "a missing layout is an error line";
}

}  // namespace
}  // namespace Velmarin::Testing
