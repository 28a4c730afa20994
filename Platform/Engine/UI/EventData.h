#pragma once
// What UI event handlers receive, and the handler contracts a component implements to
// receive pointer and submit events (see EventSystem for when each is sent).

#include <cstdint>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Vector2.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

// A hit of the pointer on a graphic.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Vector2 screenPosition;
  std::int32_t sortingOrder = 0;
  // The graphic's place in its canvas's drawing order (higher is drawn later, on top).
  std::int32_t depth = 0;
  bool IsValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool Used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  Ref<GameObject> selectedObject;

 private:
  bool used_ = false;
};

class PointerEventData final : public BaseEventData {
 public:
  enum class InputButton : std::int32_t { Left = 0, Right = 1, Middle = 2 };

  // The finger id of a touch; -1 for the left mouse button.
  std::int32_t pointerId = 0;
  Vector2 position;
  // Movement since the previous frame.
  Vector2 delta;
  Vector2 pressPosition;
  // The camera of the canvas under the pointer at the press / now: none for overlay
  // canvases.
  const Camera* pressEventCamera = nullptr;
  const Camera* enterEventCamera = nullptr;
  // The object that received pointer-enter, and those entered (the pointer's object and its
  // parents that handle enter).
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  // The object that received pointer-down (or, without a down handler, the click handler),
  // and the object actually under the press.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  std::int32_t clickCount = 0;
  float clickTime = 0.0f;
  InputButton button = InputButton::Left;

  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
};

// Handler contracts. A component receives an event when it implements the contract and is
// enabled on an active object.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};

}  // namespace Engine::UI
