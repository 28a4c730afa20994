/*
 * Registers the engine's own types with the runtime's type registry, pairing each C++ type with
 * the C# full name it is known by. Classes also record their direct base, so the registered
 * hierarchy is a chain of such links that leads back to the root object class. Content files name
 * component types by these strings, so changing one breaks the files that use it. Everything
 * happens in one pass over a single registrar, which is handed on at the end for the physics
 * types.
 */
#include "Platform/Engine/EngineTypes.h"

#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/AI/NavMeshObstacle.h"
#include "Platform/Engine/Animation/AnimationClip.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Animation/AnimatorController.h"
#include "Platform/Engine/Animation/AnimatorControllerData.h"
#include "Platform/Engine/Audio/AudioClip.h"
#include "Platform/Engine/Audio/AudioSource.h"
#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/PhysicsTypes.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/SphereCollider.h"
#include "Platform/Engine/Physics/PhysicsRegistration.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Rendering/Sprite.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/Rendering/Texture2D.h"
#include "Platform/Engine/Rendering/TrailRenderer.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/TextAsset.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/UI/Button.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "Platform/Engine/UI/Graphic.h"
#include "Platform/Engine/UI/GraphicRaycaster.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/RawImage.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/UI/Selectable.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Engine {

// Every base class named here is registered above the classes that derive from it, and nested
// types come before the type they are nested in. Keep that order when adding a type. A class
// states only its direct base; further ancestors follow from the base's own entry.
void RegisterTypes(System::TypeRegistrar& r) {
  // The root of the hierarchy, and the one class in this function registered without a base.
  r.Class<Object>("Engine.Object");
  r.Class<GameObject>("Engine.GameObject").Base<Object>();
  r.Class<Component>("Engine.Component").Base<Object>();
  r.Class<Transform>("Engine.Transform").Base<Component>();
  r.Class<Behaviour>("Engine.Behaviour").Base<Component>();
  r.Class<ScriptBehaviour>("Engine.ScriptBehaviour").Base<Behaviour>();
  r.Class<TextAsset>("Engine.TextAsset").Base<Object>();
  // Structs are value types and are registered without a base, here and in the groups below.
  r.Struct<Vector2>("Engine.Vector2");
  r.Struct<Vector3>("Engine.Vector3");
  r.Struct<Quaternion>("Engine.Quaternion");

  // Values and assets that components hold. Clips and sprites are written in place in
  // content files; materials, textures and controllers are made by code.
  r.Struct<Color>("Engine.Color");
  r.Struct<Color32>("Engine.Color32");
  r.Struct<Rect>("Engine.Rect");
  r.Class<Sprite>("Engine.Sprite").Base<Object>();
  r.Class<Texture2D>("Engine.Texture2D").Base<Object>();
  r.Class<Material>("Engine.Material").Base<Object>();
  r.Class<AudioClip>("Engine.AudioClip").Base<Object>();
  r.Class<AnimationClip>("Engine.AnimationClip").Base<Object>();
  r.Class<AnimatorController>("Engine.AnimatorController").Base<Object>();

  // The canvas UI.
  r.Enum<UI::RenderMode>("Engine.UI.RenderMode");
  r.Class<UI::Canvas>("Engine.UI.Canvas").Base<ScriptBehaviour>();
  r.Class<UI::GraphicRaycaster>("Engine.UI.GraphicRaycaster").Base<Behaviour>();
  // Recorded directly under Component and not under Transform, so its registered chain is
  // RectTransform, Component, Object.
  r.Class<UI::RectTransform>("Engine.UI.RectTransform").Base<Component>();
  r.Class<UI::CanvasGroup>("Engine.UI.CanvasGroup").Base<Behaviour>();
  // Marked abstract, as Renderer is further down: it serves as the common base of Image, RawImage
  // and Text, which are the types to name when a concrete one is wanted.
  r.Class<UI::Graphic>("Engine.UI.Graphic").Abstract().Base<ScriptBehaviour>();
  // The plus sign is how C# reflection writes a nested type: Image+Type is the type Type declared
  // inside Image. A dot in its place would read as a namespace and give a different name.
  r.Enum<UI::Image::Type>("Engine.UI.Image+Type");
  r.Enum<UI::Image::FillMethod>("Engine.UI.Image+FillMethod");
  r.Class<UI::Image>("Engine.UI.Image").Base<UI::Graphic>();
  r.Class<UI::RawImage>("Engine.UI.RawImage").Base<UI::Graphic>();
  // Listed among the graphics but not one of them: its base is ScriptBehaviour, so it does not
  // count as a Graphic in the registered hierarchy.
  r.Class<UIElements::UIDocument>("Engine.UIElements.UIDocument").Base<ScriptBehaviour>();
  r.Class<UI::Text>("Engine.UI.Text").Base<UI::Graphic>();
  // Derives from Text, so by its registered bases it is also a Text and a Graphic.
  r.Class<UI::TextMeshProUGUI>("Engine.UI.TextMeshProUGUI").Base<UI::Text>();
  r.Class<UI::Selectable>("Engine.UI.Selectable").Base<ScriptBehaviour>();
  r.Struct<UI::PersistentCall>("Engine.UI.PersistentCall");
  // An example of a full chain built from single links: Button, Selectable, ScriptBehaviour,
  // Behaviour, Component, Object.
  r.Class<UI::Button>("Engine.UI.Button").Base<UI::Selectable>();
  r.Class<UI::EventSystem>("Engine.UI.EventSystem").Base<ScriptBehaviour>();

  // Animation.
  r.Enum<AnimatorControllerParameterType>("Engine.AnimatorControllerParameterType");
  r.Enum<AnimatorConditionMode>("Engine.AnimatorConditionMode");
  r.Enum<AnimatorUpdateMode>("Engine.AnimatorUpdateMode");
  // The nested records are registered one by one, each under the outer type's name, before the
  // outer struct itself.
  r.Struct<AnimatorControllerData::Event>("Engine.AnimatorControllerData+Event");
  r.Struct<AnimatorControllerData::ActiveKey>("Engine.AnimatorControllerData+ActiveKey");
  r.Struct<AnimatorControllerData::Clip>("Engine.AnimatorControllerData+Clip");
  r.Struct<AnimatorControllerData::Parameter>("Engine.AnimatorControllerData+Parameter");
  r.Struct<AnimatorControllerData::State>("Engine.AnimatorControllerData+State");
  r.Struct<AnimatorControllerData::Condition>("Engine.AnimatorControllerData+Condition");
  r.Struct<AnimatorControllerData::Transition>("Engine.AnimatorControllerData+Transition");
  r.Struct<AnimatorControllerData>("Engine.AnimatorControllerData");
  r.Class<Animator>("Engine.Animator").Base<ScriptBehaviour>();

  // Audio.
  r.Class<AudioSource>("Engine.AudioSource").Base<ScriptBehaviour>();

  // Renderers and effects.
  r.Struct<Renderer::Slot>("Engine.Renderer+MaterialSlot");
  r.Class<Renderer>("Engine.Renderer").Abstract().Base<Behaviour>();
  r.Class<MeshRenderer>("Engine.MeshRenderer").Base<Renderer>();
  r.Class<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer").Base<Renderer>();
  r.Class<SpriteRenderer>("Engine.SpriteRenderer").Base<Renderer>();
  r.Class<LineRenderer>("Engine.LineRenderer").Base<Renderer>();
  r.Class<TrailRenderer>("Engine.TrailRenderer").Base<Renderer>();
  // A free-standing struct in C++, but registered as if nested in ParticleSystem, so its lookup
  // name needs the plus form.
  r.Struct<ParticleSystemMainModule>("Engine.ParticleSystem+MainModule");
  r.Class<ParticleSystem>("Engine.ParticleSystem").Base<ScriptBehaviour>();

  // Cameras.
  r.Struct<Camera::Rect>("Engine.Camera+Rect");
  r.Class<Camera>("Engine.Camera").Base<Behaviour>();
  r.Struct<NoiseChannel>("Engine.NoiseChannel");
  r.Struct<NoiseProfile>("Engine.NoiseProfile");
  r.Struct<CameraNoise>("Engine.CameraNoise");
  r.Class<VirtualCamera>("Engine.VirtualCamera").Base<Behaviour>();
  r.Class<CameraBrain>("Engine.CameraBrain").Base<Behaviour>();

  // Physics and navigation (Physics/PhysicsRegistration.h).
  RegisterPhysicsTypes(r);
}

}  // namespace Engine
