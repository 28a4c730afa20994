// The engine's own components placed and configured by content files: the canvas UI, the
// animator with its controller described in place, audio sources with their clips, the
// renderers, particle systems, cameras and virtual cameras; and their settings surviving
// Instantiate.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/AI/NavMeshObstacle.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Audio/AudioSource.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/SphereCollider.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/Rendering/TrailRenderer.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/UI/Button.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/ClickMethods.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "Platform/Engine/UI/GraphicRaycaster.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/ImageConversionTestImages.h"
#include "tests/Engine/TestComponents.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::LogType;

// A canvas with three children and a separate event system. The Label carries id 3 so that the
// Button on Play can name it as its target graphic.
constexpr const char* UiScene = R"({
  "objects": [
    {"name": "Canvas", "components": [
      {"type": "Engine.UI.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 5}},
      {"type": "Engine.UI.GraphicRaycaster"},
      {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.5, "interactable": false, "blocksRaycasts": true}}
    ], "children": [
      {"name": "Panel", "transform": {"position": [10, 20, 0]}, "components": [
        {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [-40, -80]}},
        {"type": "Engine.UI.Image", "fields": {"color": {"r": 1, "g": 0.5, "b": 0.25, "a": 1}, "type": "Filled",
          "fillMethod": "Horizontal", "fillAmount": 0.25, "raycastTarget": false, "sprite": {"name": "Coin"}}}
      ]},
      {"id": 3, "name": "Label", "components": [
        {"type": "Engine.UI.TextMeshProUGUI", "fields": {"text": "<color=green>+5$</color>", "fontSize": 48}}
      ]},
      {"name": "Play", "components": [
        {"type": "Engine.UI.Image"},
        {"type": "Engine.UI.Button", "fields": {"interactable": false, "targetGraphic": {"ref": 3}}}
      ]}
    ]},
    {"name": "EventSystem", "components": [{"type": "Engine.UI.EventSystem", "fields": {"pixelDragThreshold": 3}}]}
  ]
})";

// Loads the scene straight from text, then finds each object by its path and compares its settings
// with the content above. A required pointer is asserted before it is used, so a missing component
// ends the test instead of crashing it.
TEST_F(ContentTest, PlacesTheCanvasUi) {
  LogCapture log;
  ASSERT_TRUE(Engine::Content::LoadSceneObjectsFromText(UiScene, "Scenes/Ui"));
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();

  GameObject* canvasObject = GameObject::Find("Canvas");
  ASSERT_NE(canvasObject, nullptr);
  auto* canvas = canvasObject->GetComponent<Engine::UI::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortingOrder(), 5);
  EXPECT_NE(canvasObject->GetComponent<Engine::UI::GraphicRaycaster>(), nullptr);
  auto* group = canvasObject->GetComponent<Engine::UI::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
  EXPECT_FALSE(group->Interactable());

  // A slash in the name walks from parent to child.
  GameObject* panel = GameObject::Find("Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  auto* rect = panel->GetComponent<Engine::UI::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->AnchorMax(), (Engine::Vector2{1, 1}));
  EXPECT_EQ(rect->Pivot(), (Engine::Vector2{0, 1}));
  EXPECT_EQ(rect->SizeDelta(), (Engine::Vector2{-40, -80}));
  auto* image = panel->GetComponent<Engine::UI::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetColor(), (Engine::Color{1.0f, 0.5f, 0.25f, 1.0f}));
  EXPECT_EQ(image->GetType(), Engine::UI::Image::Type::Filled);
  EXPECT_EQ(image->GetFillMethod(), Engine::UI::Image::FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  EXPECT_FALSE(image->RaycastTarget());
  // The content gives the sprite nothing but a name, and that is enough for a sprite object to
  // exist.
  ASSERT_NE(image->GetSprite(), nullptr);
  EXPECT_EQ(image->GetSprite()->GetName(), "Coin");

  // The content type is TextMeshProUGUI, yet the component is found as Text.
  auto* label = GameObject::Find("Canvas/Label")->GetComponent<Engine::UI::Text>();
  ASSERT_NE(label, nullptr);
  // The colour markup comes back as written; GetText does not strip it.
  EXPECT_EQ(label->GetText(), "<color=green>+5$</color>");
  EXPECT_FLOAT_EQ(label->FontSize(), 48.0f);

  auto* button = GameObject::Find("Canvas/Play")->GetComponent<Engine::UI::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->Interactable());
  // The reference names an object by id, while the target graphic is a component: loading picked
  // the text component on that object.
  EXPECT_EQ(button->TargetGraphic(), label);

  auto* events = GameObject::Find("EventSystem")->GetComponent<Engine::UI::EventSystem>();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->PixelDragThreshold(), 3);
}

// An animator at speed 2 with its whole controller in place, and an audio source with its clip.
// The "Any State" transition lets the Close trigger lead to Disappear from wherever the animator
// is, and the key at 0.25 s in that clip switches the object off.
constexpr const char* WindowPrefab = R"({
  "root": {"name": "Window", "components": [
    {"type": "Engine.Animator", "fields": {"speed": 2, "controllerData": {
      "clips": [{"name": "Appear", "length": 0.5}, {"name": "Disappear", "length": 0.25, "activeKeys": [{"time": 0.25, "active": false}]}],
      "parameters": [{"name": "Close", "type": "Trigger"}],
      "states": [{"name": "Appear", "clip": "Appear"}, {"name": "Disappear", "clip": "Disappear"}],
      "transitions": [{"from": "Any State", "to": "Disappear", "conditions": [{"parameter": "Close", "mode": "If"}]}]
    }}},
    {"type": "Engine.AudioSource", "fields": {"clip": {"name": "Whoosh", "length": 2}, "volume": 0.5, "pitch": 1.5,
      "loop": true, "playOnAwake": false}}
  ]}
})";

// Follows one controller from the content to the prefab and on to a living copy. The prefab shows
// that the data was read; the copy shows that it was carried over and really drives the object.
TEST_F(ContentTest, AnimatorBuildsItsControllerFromContentAndCopiesKeepIt) {
  LogCapture log;
  // Registered text is loaded by its path, so the test needs no file on disk.
  Engine::Resources::RegisterText("Prefabs/Window", WindowPrefab);
  GameObject* prefab = Engine::Resources::Load<GameObject>("Prefabs/Window");
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();

  // The prefab never wakes, yet its controller can be read.
  auto* animator = prefab->GetComponent<Engine::Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->GetController(), nullptr);
  const auto clips = animator->GetController()->AnimationClips();
  // The size is asserted first because the next lines index into the list.
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]->GetName(), "Appear");
  EXPECT_EQ(clips[1]->GetName(), "Disappear");

  GameObject& window = Engine::Object::Instantiate(*prefab);
  auto* copy = window.GetComponent<Engine::Animator>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->Speed(), 2.0f);
  ASSERT_NE(copy->GetController(), nullptr);
  // No tick has run yet: the copy is already in the first state listed, and the content names no
  // starting state.
  EXPECT_EQ(copy->GetCurrentAnimatorStateInfo().IsName("Appear"), true);

  // The trigger leads to "Disappear", whose key hides the window at its end (0.25 s at speed 2).
  copy->SetTrigger("Close");
  // These frames let the animator take up the trigger and change state.
  Engine::Player::RunFrames(2);
  EXPECT_TRUE(copy->GetCurrentAnimatorStateInfo().IsName("Disappear"));
  // At speed 2 the key at 0.25 s is due after 0.125 s, so 0.2 s is well past it.
  Engine::Player::RunFor(0.2);
  EXPECT_FALSE(window.ActiveSelf());

  // The window is inactive by now, but its components can still be fetched and read.
  auto* source = window.GetComponent<Engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->GetClip(), nullptr);
  EXPECT_EQ(source->GetClip()->GetName(), "Whoosh");
  EXPECT_FLOAT_EQ(source->GetClip()->Length(), 2.0f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
  EXPECT_TRUE(source->Loop());
  EXPECT_FALSE(source->PlayOnAwake());
  // The copy has been awake for several frames and its clip loops, so silence here shows that
  // playOnAwake false was kept.
  EXPECT_FALSE(source->IsPlaying());
}

// The state names a clip that the controller data does not define. The scene load still succeeds
// and the Animator is placed; the failure shows as a null controller and one error that names the
// object.
TEST_F(ContentTest, ControllerDataThatDoesNotBuildIsAnErrorAndNoController) {
  LogCapture log;
  ASSERT_TRUE(Engine::Content::LoadSceneObjectsFromText(R"({"objects": [{"name": "Broken", "components": [
    {"type": "Engine.Animator", "fields": {"controllerData": {"states": [{"name": "Idle", "clip": "Missing"}]}}}]}]})",
                                                        "Scenes/Broken"));
  auto* animator = GameObject::Find("Broken")->GetComponent<Engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetController(), nullptr);
  const auto errors = log.Messages(LogType::Error);
  // Exactly one error is expected, and asserting it keeps the index below valid.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Animator on 'Broken'"), std::string::npos) << errors[0];
}

// One object per component type, apart from the camera, which has its brain beside it. "enabled"
// stands next to "fields", not inside, because it belongs to the component in general.
constexpr const char* EffectsScene = R"({
  "objects": [
    {"name": "Mesh", "components": [{"type": "Engine.MeshRenderer", "enabled": false, "fields": {"sortingOrder": 2}}]},
    {"name": "Skin", "components": [{"type": "Engine.SkinnedMeshRenderer"}]},
    {"name": "Shadow", "components": [{"type": "Engine.SpriteRenderer", "fields": {"color": {"r": 0, "g": 0, "b": 0, "a": 0.5}, "flipX": true}}]},
    {"name": "Line", "components": [{"type": "Engine.LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 0, 2]], "startWidth": 0.1, "useWorldSpace": false}}]},
    {"name": "Trail", "components": [{"type": "Engine.TrailRenderer", "fields": {"time": 0.25, "widthMultiplier": 0.5, "emitting": false}}]},
    {"name": "Sparks", "components": [{"type": "Engine.ParticleSystem", "fields": {"main": {"duration": 1, "loop": false, "playOnAwake": false}}}]},
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Engine.Camera", "fields": {"fieldOfView": 40, "orthographic": true, "orthographicSize": 8, "rect": {"x": 0, "y": 0, "width": 1, "height": 0.5}}},
      {"type": "Engine.CameraBrain"}
    ]},
    {"name": "Follow", "components": [{"type": "Engine.VirtualCamera", "fields": {"priority": 20, "fieldOfView": 35,
      "noise": {"amplitudeGain": 0, "frequencyGain": 2, "profile": {"positionX": [{"frequency": 3, "amplitude": 0.1}]}}}}]}
  ]
})";

// Checks at least one setting that differs between components, with nested blocks such as the
// particle system's "main" and the virtual camera's noise profile included.
TEST_F(ContentTest, PlacesRenderersEffectsAndCameras) {
  LogCapture log;
  ASSERT_TRUE(Engine::Content::LoadSceneObjectsFromText(EffectsScene, "Scenes/Effects"));
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();

  auto* mesh = GameObject::Find("Mesh")->GetComponent<Engine::MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  // A component placed as disabled is still found and still has its other fields.
  EXPECT_FALSE(mesh->IsEnabled());
  EXPECT_EQ(mesh->SortingOrder(), 2);
  EXPECT_NE(GameObject::Find("Skin")->GetComponent<Engine::SkinnedMeshRenderer>(), nullptr);
  auto* sprite = GameObject::Find("Shadow")->GetComponent<Engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
  EXPECT_TRUE(sprite->FlipX());
  auto* line = GameObject::Find("Line")->GetComponent<Engine::LineRenderer>();
  ASSERT_NE(line, nullptr);
  // Two points must be there before the second one is read.
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), (Engine::Vector3{1, 0, 2}));
  EXPECT_FLOAT_EQ(line->StartWidth(), 0.1f);
  EXPECT_FALSE(line->UseWorldSpace());
  auto* trail = GameObject::Find("Trail")->GetComponent<Engine::TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  EXPECT_FLOAT_EQ(trail->Time(), 0.25f);
  EXPECT_FALSE(trail->Emitting());
  auto* sparks = GameObject::Find("Sparks")->GetComponent<Engine::ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_FLOAT_EQ(sparks->Main().duration, 1.0f);
  EXPECT_FALSE(sparks->Main().loop);
  // Nothing has started it: playOnAwake is false in the content, and the test never plays it.
  EXPECT_FALSE(sparks->IsPlaying());

  // The scene's one camera, whose object carries the MainCamera tag, is what Main must return.
  Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
  EXPECT_TRUE(camera->Orthographic());
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8.0f);
  EXPECT_FLOAT_EQ(camera->GetRect().height, 0.5f);
  EXPECT_NE(GameObject::Find("Main Camera")->GetComponent<Engine::CameraBrain>(), nullptr);
  auto* follow = GameObject::Find("Follow")->GetComponent<Engine::VirtualCamera>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->Priority(), 20);
  EXPECT_EQ(follow->FieldOfView(), 35.0f);
  // The noise block is optional data behind a pointer, so it is asserted before its gains and
  // profile are read.
  ASSERT_NE(follow->GetNoise(), nullptr);
  EXPECT_FLOAT_EQ(follow->GetNoise()->AmplitudeGain(), 0.0f);
  EXPECT_FLOAT_EQ(follow->GetNoise()->FrequencyGain(), 2.0f);
  ASSERT_EQ(follow->GetNoise()->Profile().positionX.size(), 1u);
  EXPECT_FLOAT_EQ(follow->GetNoise()->Profile().positionX[0].amplitude, 0.1f);
  // The scene's single virtual camera is live straight after loading, before any tick.
  EXPECT_EQ(Engine::VirtualCamera::Live(), follow);
}

// Colliders, a body and navigation components with settings that can be told apart. The wall's
// collider is shifted up by 1, so its box spans 0 to 2 in height, and the body's constraints are
// flag names joined by commas.
constexpr const char* PhysicsScene = R"({
  "objects": [
    {"name": "Wall", "transform": {"position": [0, 0, 5]}, "components": [
      {"type": "Engine.BoxCollider", "fields": {"center": [0, 1, 0], "size": [4, 2, 0.5]}}
    ]},
    {"name": "Barrel", "components": [
      {"type": "Engine.CapsuleCollider", "fields": {"radius": 0.3, "height": 1.2, "direction": 1, "isTrigger": true}},
      {"type": "Engine.Rigidbody", "fields": {"mass": 2.5, "isKinematic": true, "useGravity": false, "constraints": "FreezeRotationX, FreezeRotationZ"}}
    ]},
    {"name": "Coin", "components": [{"type": "Engine.SphereCollider", "fields": {"center": [0, 0.5, 0], "radius": 0.25}}]},
    {"name": "Walker", "components": [{"type": "Engine.NavMeshAgent", "fields": {"speed": 1.5, "stoppingDistance": 0.5, "radius": 0.4}}]},
    {"name": "Door", "components": [{"type": "Engine.NavMeshObstacle", "enabled": false, "fields": {"shape": "Capsule", "radius": 0.75, "carving": false}}]}
  ]
})";

// Reads the settings back, and for the wall also asks the physics world, since a getter alone
// would not show that the shape in the world has the content's size.
TEST_F(ContentTest, PlacesCollidersBodiesAndNavigationComponents) {
  LogCapture log;
  ASSERT_TRUE(Engine::Content::LoadSceneObjectsFromText(PhysicsScene, "Scenes/Physics"));
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();

  auto* wall = GameObject::Find("Wall")->GetComponent<Engine::BoxCollider>();
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->Size(), (Engine::Vector3{4, 2, 0.5f}));
  // The world knows the box with its content size: a ray 1.8 m to the side still hits it.
  Engine::RaycastHit hit;
  // The wall is 4 wide, so it reaches 2 to either side of the middle. The ray at x 1.8 and height
  // 1.5 lies inside it and passes clear of the objects standing at the origin.
  ASSERT_TRUE(Engine::Physics::Raycast({1.8f, 1.5f, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, wall);
  // The wall's centre is at z 5 and its depth is 0.5, so the near face is at 5 - 0.25 = 4.75, and
  // the ray starts at z 0.
  EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
  // At x 2.2 the ray is past the edge at 2, which bounds the width from the other side.
  EXPECT_FALSE(Engine::Physics::Raycast({2.2f, 1.5f, 0}, {0, 0, 1}));

  GameObject* barrel = GameObject::Find("Barrel");
  auto* capsule = barrel->GetComponent<Engine::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_TRUE(capsule->IsTrigger());
  EXPECT_FLOAT_EQ(capsule->Height(), 1.2f);
  auto* body = barrel->GetComponent<Engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  // The two names in the content string become one value with both flags set.
  EXPECT_EQ(body->Constraints(), Engine::RigidbodyConstraints::FreezeRotationX | Engine::RigidbodyConstraints::FreezeRotationZ);
  // The collider is listed before the body in the content, yet the two are joined once loading is
  // done.
  EXPECT_EQ(capsule->AttachedRigidbody(), body);

  auto* coin = GameObject::Find("Coin")->GetComponent<Engine::SphereCollider>();
  ASSERT_NE(coin, nullptr);
  EXPECT_FLOAT_EQ(coin->Radius(), 0.25f);
  auto* agent = GameObject::Find("Walker")->GetComponent<Engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->Speed(), 1.5f);
  EXPECT_FLOAT_EQ(agent->StoppingDistance(), 0.5f);
  auto* door = GameObject::Find("Door")->GetComponent<Engine::NavMeshObstacle>();
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->IsEnabled());
  EXPECT_EQ(door->Shape(), Engine::NavMeshObstacleShape::Capsule);
  EXPECT_FALSE(door->Carving());

  // Copies take the settings.
  GameObject& copy = Engine::Object::Instantiate(*barrel);
  EXPECT_FLOAT_EQ(copy.GetComponent<Engine::Rigidbody>()->Mass(), 2.5f);
  EXPECT_FLOAT_EQ(copy.GetComponent<Engine::CapsuleCollider>()->Radius(), 0.3f);
}

// The script behind the click calls: one method that leaves a count, and one that throws, to show
// what a failing call does to those after it.
class ClickCounter : public Engine::ScriptBehaviour {
 public:
  void Count() { ++count; }
  void Fail() { throw System::InvalidOperationException("no"); }
  int count = 0;
};

// Takes one button through four situations: a click with good, throwing and unknown calls, a click
// on a copy, a click while not interactable, and a click after the target is gone. The count
// carries on from step to step, so the order of the steps matters.
TEST_F(ContentTest, AButtonRunsTheClickCallsItsContentBinds) {
  // Content holds method names as plain text; registering ties each name to a member function of a
  // type.
  Engine::UI::ClickMethods::Register<ClickCounter>("Count", &ClickCounter::Count);
  Engine::UI::ClickMethods::Register<ClickCounter>("Fail", &ClickCounter::Fail);
  LogCapture log;
  ASSERT_TRUE(Engine::Content::LoadSceneObjectsFromText(R"({"objects": [
    {"id": 2, "name": "Target"},
    {"name": "Play", "components": [{"type": "Engine.UI.Image"}, {"type": "Engine.UI.Button", "fields": {"onClick": [
      {"target": {"ref": 2}, "method": "Fail"}, {"target": {"ref": 2}, "method": "Count"},
      {"target": {"ref": 2}, "method": "Nope"}, {"target": {"ref": 2}, "method": "Count"}]}}]}]})",
                                                        "Scenes/Buttons"));
  // Neither the unknown method "Nope" nor the target's lack of a ClickCounter is a load error, as
  // calls are looked up when the button is clicked.
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
  GameObject* target = GameObject::Find("Target");
  // Added after loading, and still found by the calls, for the same reason.
  ClickCounter& counter = target->AddComponent<ClickCounter>();
  auto* button = GameObject::Find("Play")->GetComponent<Engine::UI::Button>();
  ASSERT_NE(button, nullptr);
  // All four entries are kept, the unknown one too, with the repeated "Count" as two separate
  // calls.
  ASSERT_EQ(button->PersistentCalls().size(), 4u);
  int codeListeners = 0;
  button->OnClick().Add([&] { ++codeListeners; });

  Engine::UI::BaseEventData submit;
  button->OnSubmit(submit);
  // A listener added in code runs once as well, even though one of the content's calls throws.
  EXPECT_EQ(codeListeners, 1);
  EXPECT_EQ(counter.count, 2);  // after the throwing call, past the unknown method
  EXPECT_EQ(log.Messages(LogType::Exception).size(), 1u);
  EXPECT_TRUE(log.Contains(LogType::Error, "Button 'Play': no component of 'Target' has the click method 'Nope'."));

  // A copy of the button calls the same target; a non-interactable button calls nothing.
  GameObject& copy = Engine::Object::Instantiate(button->GetGameObject());
  copy.GetComponent<Engine::UI::Button>()->OnSubmit(submit);
  // The copy adds its own two Count calls to the same counter: 2 + 2 = 4.
  EXPECT_EQ(counter.count, 4);
  button->SetInteractable(false);
  button->OnSubmit(submit);
  EXPECT_EQ(counter.count, 4);

  // The target gone: a warning per call.
  button->SetInteractable(true);
  Engine::Object::Destroy(*target);
  // Destroy takes effect at the end of a frame, so one has to pass before the target reads as
  // missing.
  Engine::Player::RunFrames(1);
  // Drops the messages of the earlier clicks, so that the count below belongs to this click alone.
  log.Clear();
  button->OnSubmit(submit);
  // Fail and Nope warn as well, so the target is checked before the method is looked up.
  EXPECT_EQ(log.Messages(LogType::Warning).size(), 4u);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Button 'Play': the target of the click call 'Count' is missing."));
}

// Settings that only code can give (materials) still reach copies, as shared materials.
TEST_F(ContentTest, RendererCopiesShareTheOriginalsMaterials) {
  GameObject& original = GameObject::Create("Crate");
  auto& renderer = original.AddComponent<Engine::MeshRenderer>();
  auto material = Engine::Material::Create("Wood");
  renderer.SetSharedMaterial(material);
  renderer.SetSortingOrder(3);
  renderer.GetMaterial();  // the original now draws with its own instance
  auto& line = original.AddComponent<Engine::LineRenderer>();
  line.SetPositions(std::vector<Engine::Vector3>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});

  GameObject& copy = Engine::Object::Instantiate(original);
  auto* copied = copy.GetComponent<Engine::MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->SortingOrder(), 3);
  ASSERT_NE(copied->GetSharedMaterial(), nullptr);
  // The copy points at "Wood" itself, not at the instance that the original has drawn with since
  // GetMaterial.
  EXPECT_EQ(copied->GetSharedMaterial(), renderer.GetSharedMaterial());
  // This has to be checked before the next line, where GetMaterial gives the copy an instance of
  // its own.
  EXPECT_FALSE(copied->IsInstanced());
  EXPECT_NE(copied->GetMaterial(), renderer.GetMaterial());
  EXPECT_EQ(copy.GetComponent<Engine::LineRenderer>()->PositionCount(), 3);
}

// Pictures and materials are content files too: a PNG or JPG below the resource root becomes
// a texture of its size, a material file one material that every renderer naming it shares
// (so changing it changes them all).
class ContentAssetTest : public ContentTest {
 protected:
  // The base is set up first, and the old root is saved before it is replaced, since the root is a
  // setting shared by the whole process.
  void SetUp() override {
    ContentTest::SetUp();
    previousRoot = Engine::Resources::GetRoot();
    Engine::Resources::SetRoot(root.Path());
  }
  void TearDown() override {
    // Undone in reverse order: the root goes back before the base is torn down, so later tests do
    // not look in the temporary directory.
    Engine::Resources::SetRoot(previousRoot);
    ContentTest::TearDown();
  }
  // Creates the folders on the way and writes the bytes unchanged; binary mode prevents newline
  // translation, which would damage a picture. The stream is a temporary that closes at the end of
  // its statement, so the file is complete when Write returns.
  void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path file = root.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // Turns the characters into bytes and hands them to the overload above, so text also reaches the
  // disk unaltered.
  void Write(const std::string& path, const std::string& text) { Write(path, std::vector<std::uint8_t>(text.begin(), text.end())); }

  // Whether an error line contains `text`.
  bool ErrorMentions(const std::string& text) const {
    for (const std::string& line : log.Messages(LogType::Error)) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempDirectory root;
  std::filesystem::path previousRoot;
};

TEST_F(ContentAssetTest, PicturesBecomeTexturesOfTheirSizeOnePerPath) {
  Write("Textures/Swatch.png", MakePng(32, 8));
  Write("Textures/Photo.jpg", MakeJpeg(20, 10));
  std::vector<std::uint8_t> truncated = MakePng(16, 16);
  // Half of the bytes still begin like a PNG, so the file is found and recognised but cannot be
  // decoded whole.
  truncated.resize(truncated.size() / 2);
  Write("Textures/Broken.png", truncated);

  // Textures are asked for without an extension, which is how one call serves both PNG and JPG;
  // the name is the last part of the path.
  const auto swatch = Engine::Content::LoadTexture("Textures/Swatch");
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(swatch->GetName(), "Swatch");
  EXPECT_EQ(swatch->Width(), 32);
  EXPECT_EQ(swatch->Height(), 8);
  // A second load gives the same pointer, not an equal texture, so a picture is held once per
  // path.
  EXPECT_EQ(Engine::Content::LoadTexture("Textures/Swatch"), swatch);
  const auto photo = Engine::Content::LoadTexture("Textures/Photo");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->Width(), 20);
  EXPECT_EQ(photo->Height(), 10);

  EXPECT_EQ(Engine::Content::LoadTexture("Textures/Missing"), nullptr);
  // Missing is null without an error, while Broken is null with one. This check must come before
  // Broken is loaded, or its error would be counted here.
  EXPECT_TRUE(log.Messages(LogType::Error).empty());
  EXPECT_EQ(Engine::Content::LoadTexture("Textures/Broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Content: the texture 'Textures/Broken' is not a whole PNG or JPG picture."));
}

// Three files lead to each other by path: the scene names the material, and the material names the
// texture. Loading the scene alone must bring in the whole chain.
TEST_F(ContentAssetTest, RenderersNamingAMaterialFileShareOneMaterial) {
  Write("Textures/Swatch.png", MakePng(32, 8));
  Write("Materials/Level.json", R"({"material": {"name": "LevelPalette", "color": {"r": 1, "g": 0.5, "b": 0.25, "a": 1},
    "floats": {"_Glossiness": 0.2}, "textures": {"_Texture2D": "Textures/Swatch"}}})");
  Write("Scenes/Props.json", R"({"objects": [
    {"name": "Crate", "components": [{"type": "Engine.MeshRenderer", "fields": {"materials": [{"material": {"material": "Materials/Level"}}]}}]},
    {"name": "Enemy", "components": [{"type": "Engine.SkinnedMeshRenderer", "fields": {"materials": [{"material": {"material": "Materials/Level"}}]}}]},
    {"name": "Ghost", "components": [{"type": "Engine.MeshRenderer", "fields": {"materials": [{"material": {"material": "Materials/None"}}]}}]}
  ]})");
  ASSERT_TRUE(Engine::Content::LoadSceneObjects("Scenes/Props"));

  const auto material = GameObject::Find("Crate")->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial();
  ASSERT_NE(material, nullptr);
  // The pointers are compared, so two renderers of different types hold one and the same material,
  // not two alike.
  EXPECT_EQ(GameObject::Find("Enemy")->GetComponent<Engine::SkinnedMeshRenderer>()->GetSharedMaterial(), material);
  EXPECT_EQ(material->GetName(), "LevelPalette");
  EXPECT_FLOAT_EQ(material->GetColor().g, 0.5f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), 0.2f);
  // The texture loaded for the material is also the one a direct load returns.
  EXPECT_EQ(material->GetTexture("_Texture2D"), Engine::Content::LoadTexture("Textures/Swatch"));
  // A missing material is the file's error; the renderer stays without one.
  EXPECT_EQ(GameObject::Find("Ghost")->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial(), nullptr);
  EXPECT_TRUE(ErrorMentions("the material 'Materials/None' cannot be loaded"));
}

TEST_F(ContentAssetTest, BadMaterialFilesAndEntriesAreErrorsAndTheRestIsKept) {
  Write("Materials/Text.json", "just words");
  // One good value among several bad ones: a colour that is a word, a float that is text, a
  // texture that does not exist and a key that is not known. Each has to be reported without
  // costing the good one.
  Write("Materials/Partly.json", R"({"material": {"color": "red", "floats": {"_A": 1, "_B": "x"}, "textures": {"_T": "Textures/None"}, "shader": "x"}})");

  EXPECT_EQ(Engine::Content::LoadMaterial("Materials/Text"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Content file 'Materials/Text' is not a material file."));
  EXPECT_EQ(Engine::Content::LoadMaterial("Materials/Missing"), nullptr);

  const auto partly = Engine::Content::LoadMaterial("Materials/Partly");
  ASSERT_NE(partly, nullptr);
  // The file gives no name, so the last part of its path is used.
  EXPECT_EQ(partly->GetName(), "Partly");
  EXPECT_FLOAT_EQ(partly->GetFloat("_A"), 1.0f);
  // The float that does not fit leaves no property behind, not even one with a default value.
  EXPECT_FALSE(partly->HasProperty("_B"));
  EXPECT_EQ(partly->GetTexture("_T"), nullptr);
  // Each fault has its own message. Parts of the lines are matched, so the rest of the wording may
  // change.
  for (const char* line : {"Content file 'Materials/Partly': 'color' expects", "Content file 'Materials/Partly': 'floats/_B' does not fit",
                           "the texture 'Textures/None' of '_T' cannot be loaded", "unknown key 'shader'"}) {
    EXPECT_TRUE(ErrorMentions(line)) << line;
  }
}

}  // namespace
}  // namespace Velmarin::Testing
