#pragma once
// The object that turns the pointer into UI events: every frame, in the input stage right
// after input is sampled (so before Start and Update), the current event system raycasts
// each pointer against the canvases and sends the events below. Without an enabled event
// system on an active object, the UI receives nothing.
//
// Pointers: every touch (pointer id = finger id) when any finger is down, else the left
// mouse button (pointer id -1); a mouse driven by touches (Input's touch simulation) is not
// used. Right and middle buttons are not routed.
//
// Raycast: canvases with an enabled GraphicRaycaster, highest sorting order first (of equal
// orders, the later enabled first); within a canvas, the graphics hit by the point (see
// Graphic) from the last drawn (later in depth-first hierarchy order) to the first. The
// first hit is the pointer's current object.
//
// Events, with "handler of X" = X or its nearest parent that handles the event:
// - press: enter/exit as for a move (touch); down to the handler of the object under the
//   pointer, which becomes the pressed object (without a down handler, the click handler
//   does); the drag handler gets InitializePotentialDrag and is kept as the drag object; a
//   selectable pressed object becomes the selection (anything else under the pointer clears
//   the selection).
// - move (every frame): exit for the entered objects that are not parents of the new object
//   (from the old object up), enter for the new object and its parents up to the common one.
// - drag: once the pointer moved at least `pixelDragThreshold` (10) pixels from the press
//   point, BeginDrag to the drag object; then Drag on every frame it moves. A drag that
//   begins on another object than the pressed one sends up to the pressed object and rules
//   out the click.
// - release: up to the pressed object; click to it when the click handler of the object now
//   under the pointer is that same object; otherwise, after a drag, drop to the handler under
//   the pointer; EndDrag to the drag object; a touch then sends exit and forgets the pointer.
// - a scripted "Submit" button press sends Submit to the selected object.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/EventData.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine::UI {

class EventSystem final : public ScriptBehaviour {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other);
  EventSystem& operator=(const EventSystem& other);

  // The first enabled event system (in enable order), or nullptr.
  static EventSystem* Current();

  std::int32_t PixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(std::int32_t pixels) { pixelDragThreshold_ = pixels; }

  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  // Sends Deselect to the old selection and Select to the new one.
  void SetSelectedGameObject(GameObject* selected);

  // Whether the pointer's last raycast hit a graphic.
  bool IsPointerOverGameObject(std::int32_t pointerId = -1) const;
  // Every graphic under the data's position, topmost first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // The state of a pointer seen this frame (nullptr for none).
  const PointerEventData* PointerData(std::int32_t pointerId) const;

  // One pass over the input (the frame's UI step runs it on the current event system).
  void Process();

  static void VisitFields(System::FieldList<EventSystem>& f) {
    f.NonPublic("pixelDragThreshold", &EventSystem::pixelDragThreshold_).FormerlyNamed("m_DragThreshold");
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPointers();
  PointerEventData& PointerFor(std::int32_t pointerId, bool& created);
  void Forget(std::int32_t pointerId);
  RaycastResult RaycastTop(Vector2 position);
  void ProcessTouch(PointerEventData& data, bool pressed, bool released);
  void ProcessMouse(PointerEventData& data, bool pressed, bool released);
  void BeginPress(PointerEventData& data, GameObject* current);
  void Press(PointerEventData& data, GameObject* current);
  void ReleaseClickAndDrag(PointerEventData& data, GameObject* current);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* current);

  std::int32_t pixelDragThreshold_ = 10;
  Ref<GameObject> selected_;
  std::vector<std::unique_ptr<PointerEventData>> pointers_;
  std::vector<std::unique_ptr<PointerEventData>> retired_;
  bool processing_ = false;
  mutable std::vector<RaycastResult> hits_;
};

}  // namespace Engine::UI
