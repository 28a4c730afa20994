#pragma once
// The on-screen aiming indicator: a finger marker placed on the ground along the drag and a
// reset area that pops in while a drag is under way. It announces itself once, at its
// start (OnJoystickViewCreated), to the aim controller.

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

class JoystickView : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::GameObject> finger;
  Engine::Ref<Engine::GameObject> fingerImageObject;
  // A canvas element (with a rectangle transform).
  Engine::Ref<Engine::GameObject> resetArea;
  float fingerMinScale = 0.5f;
  float fingerMaxScale = 5.0f;
  Engine::Tweening::Tween resetAreaTween;

  void Show();
  void Hide();
  // Puts the finger at the world position v + (0, 1, 0), looking towards the reset area on
  // the horizontal plane.
  void SetFingerPosition(Engine::Vector3 v);
  // The reset area's rectangle becomes size x size.
  void SetResetAreaSize(float size);
  // The finger image's local scale becomes (1, min + clamp(scale, 0, 1) x (max - min), 1).
  void SetFingerScale(float scale);

  static void VisitFields(System::FieldList<JoystickView>& f);

 protected:
  void Start() override;
};
