/*
 * Turns the frame's sampled input into UI events for the first enabled event system. Step fits the
 * canvases and runs Process, which raycasts each pointer, handles press and release, then hover
 * changes, and last the drag. Each pointer's state lives in a PointerEventData that persists
 * between frames, so a release can be matched with its press and a move with the previous
 * position. Handlers run in the middle of this pass and may disable the event system, so the code
 * checks for that after sending events and keeps the pointer data alive until the pass ends.
 */
#include "Platform/Engine/UI/EventSystem.h"

#include <algorithm>

#include "Platform/Engine/Input/Input.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/FrameSteps.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/ExecuteEvents.h"
#include "Platform/Engine/UI/Graphic.h"
#include "Platform/Engine/UI/GraphicRaycaster.h"
#include "Platform/Engine/UI/UiState.h"

namespace Engine::UI {

namespace {

// Separate from Detail::Ui so that ResetUi can replace the state without registering the frame
// step again.
Detail::UiState& RawState() {
  static auto* state = new Detail::UiState;
  return *state;
}

// The canvases are fitted first, so the raycasts in Process work on the result.
void Step() {
  Canvas::FitAll();
  if (EventSystem* es = EventSystem::Current()) es->Process();
}

void ResetUi() { RawState() = Detail::UiState{}; }

// Every graphic hit below `t` in drawing order; `depth` counts the graphics drawn so far.
void CollectHits(const Transform& t, Vector2 point, std::int32_t sortingOrder, std::int32_t& depth,
                 std::vector<RaycastResult>& out) {
  GameObject& obj = t.GetGameObject();
  if (!obj.ActiveInHierarchy()) return;
  if (const Graphic* g = obj.GetComponent<Graphic>()) {
    // Counted whether or not the point hits, because depth is a place in the drawing order: if the
    // second of three graphics is missed, the hits carry depths 1 and 3.
    ++depth;
    if (g->IsHitAt(point)) out.push_back(RaycastResult{Ref<GameObject>(obj), point, sortingOrder, depth});
  }
  for (std::size_t i = 0; i < t.ChildCount(); ++i) CollectHits(t.GetChild(i), point, sortingOrder, depth, out);
}

// The root canvases that take pointer events, topmost first.
void RaycastCanvases(std::vector<Canvas*>& out) {
  out.clear();
  const auto canvases = Canvas::EnabledCanvases();
  // Walked from the last enabled to the first. For A (order 0), B (5) and C (0), enabled in that
  // order, C goes in first, B goes before it and A lands at the end: B, C, A.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->IsRootCanvas()) continue;
    const GraphicRaycaster* raycaster = c->GetComponent<GraphicRaycaster>();
    if (!raycaster || !raycaster->IsEnabled()) continue;
    // Insertion by sorting order, higher first; equal orders keep later-enabled first.
    auto pos =
        std::find_if(out.begin(), out.end(), [c](const Canvas* o) { return o->SortingOrder() < c->SortingOrder(); });
    out.insert(pos, c);
  }
}

// Shared by the raycasts to avoid an allocation each time; the contents last only until the next
// RaycastCanvases call, which clears them.
std::vector<Canvas*>& CanvasBuffer() {
  static auto* buffer = new std::vector<Canvas*>;
  return *buffer;
}

// An object counts as its own ancestor, so when one contains the other, the outer one is returned.
// Null means that either is missing or that they share no parent, and the callers' walks then run
// up to the root.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (const Transform* ta = &a->GetTransform(); ta; ta = ta->GetParent()) {
    for (const Transform* tb = &b->GetTransform(); tb; tb = tb->GetParent()) {
      if (ta == tb) return &ta->GetGameObject();
    }
  }
  return nullptr;
}

}  // namespace

Detail::UiState& Detail::Ui() {
  Engine::Detail::FrameSteps::Use(Engine::Detail::FrameStep::UiEvents, &Step, &ResetUi);
  return RawState();
}

// Only the threshold is copied. Selection and pointers belong to the instance, so a copy starts
// with none.
EventSystem::EventSystem(const EventSystem& other)
    : ScriptBehaviour(other), pixelDragThreshold_(other.pixelDragThreshold_) {}

EventSystem& EventSystem::operator=(const EventSystem& other) {
  ScriptBehaviour::operator=(other);
  pixelDragThreshold_ = other.pixelDragThreshold_;
  return *this;
}

EventSystem* EventSystem::Current() {
  auto& systems = Detail::Ui().eventSystems;
  return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
  auto& systems = Detail::Ui().eventSystems;
  // The order of this list decides Current(), and the check keeps a system from being listed
  // twice.
  if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Detail::Ui().eventSystems, this);
  // Handlers may disable the event system while it sends them events: the pointer data they
  // were given stays alive until the pass ends.
  for (auto& p : pointers_) retired_.push_back(std::move(p));
  pointers_.clear();
  if (!processing_) retired_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selected_.Get() == selected) return;
  BaseEventData data;
  data.selectedObject = selected_;
  GameObject* old = selected_.Get();
  // Changed before Deselect is sent, so a handler that asks for the current selection already gets
  // the new object, while the event data still names the old one.
  selected_ = selected;
  if (old) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
  data.selectedObject = selected_;
  if (selected) ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
}

bool EventSystem::IsPointerOverGameObject(std::int32_t pointerId) const {
  const PointerEventData* data = PointerData(pointerId);
  return data && data->pointerCurrentRaycast.IsValid();
}

const PointerEventData* EventSystem::PointerData(std::int32_t pointerId) const {
  for (const auto& p : pointers_)
    if (p->pointerId == pointerId) return p.get();
  return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  std::vector<Canvas*>& canvases = CanvasBuffer();
  RaycastCanvases(canvases);
  for (Canvas* c : canvases) {
    hits_.clear();
    std::int32_t depth = 0;
    CollectHits(c->GetTransform(), data.position, c->SortingOrder(), depth, hits_);
    // CollectHits appends in drawing order, so the reversed copy puts the topmost graphic first.
    results.insert(results.end(), hits_.rbegin(), hits_.rend());
  }
}

RaycastResult EventSystem::RaycastTop(Vector2 position) {
  std::vector<Canvas*>& canvases = CanvasBuffer();
  RaycastCanvases(canvases);
  for (Canvas* c : canvases) {
    hits_.clear();
    std::int32_t depth = 0;
    CollectHits(c->GetTransform(), position, c->SortingOrder(), depth, hits_);
    // The last hit was drawn last and the canvases come topmost first, so the lower canvases need
    // no walk.
    if (!hits_.empty()) return hits_.back();
  }
  return {};
}

// The reference survives growth of pointers_, since the list holds unique_ptrs. `created` tells
// the caller that no previous position exists to compute a delta from.
PointerEventData& EventSystem::PointerFor(std::int32_t pointerId, bool& created) {
  for (auto& p : pointers_) {
    if (p->pointerId == pointerId) {
      created = false;
      return *p;
    }
  }
  created = true;
  auto data = std::make_unique<PointerEventData>();
  data->pointerId = pointerId;
  pointers_.push_back(std::move(data));
  return *pointers_.back();
}

void EventSystem::Forget(std::int32_t pointerId) {
  std::erase_if(pointers_, [pointerId](const auto& p) { return p->pointerId == pointerId; });
}

void EventSystem::Process() {
  // While this is set, OnDisable leaves the retired pointer data alone; it is freed once the pass
  // is over.
  processing_ = true;
  ProcessPointers();
  processing_ = false;
  retired_.clear();
}

void EventSystem::ProcessPointers() {
  Ref<EventSystem> self(this);
  if (Input::GetButtonDown("Submit") && selected_) {
    BaseEventData data;
    data.selectedObject = selected_;
    ExecuteEvents::Execute(selected_.Get(), data, &ISubmitHandler::OnSubmit);
  }
  const std::int32_t touches = Input::TouchCount();
  if (touches > 0) {
    for (std::int32_t i = 0; i < touches && self && IsActiveAndEnabled(); ++i) {
      const Touch touch = Input::GetTouch(i);
      bool created = false;
      PointerEventData& data = PointerFor(touch.fingerId, created);
      // A touch first seen at (100, 50) gets a zero delta; at (110, 50) in the next frame it gets
      // (10, 0).
      data.delta = created ? Vector2{} : touch.position - data.position;
      data.position = touch.position;
      data.button = PointerEventData::InputButton::Left;
      data.pointerCurrentRaycast = RaycastTop(touch.position);
      const bool pressed = touch.phase == TouchPhase::Began;
      const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      ProcessTouch(data, pressed, released);
      // A handler disabled the event system, which has retired this pointer's data, so no further
      // events are sent for it.
      if (!IsActiveAndEnabled()) return;
      if (!released) {
        ProcessMove(data);
        ProcessDrag(data);
      } else {
        // Destroys the object `data` refers to, so this has to be the last step for the touch.
        Forget(touch.fingerId);
      }
    }
    return;
  }
  if (Input::MouseDrivenByTouch()) return;
  const Vector3 mouse = Input::MousePosition();
  const Vector2 position{mouse.x, mouse.y};
  bool created = false;
  // Unlike a touch, the mouse pointer is not forgotten on release, so its hover state and last
  // position carry over between frames.
  PointerEventData& data = PointerFor(-1, created);
  data.delta = created ? Vector2{} : position - data.position;
  data.position = position;
  data.button = PointerEventData::InputButton::Left;
  data.pointerCurrentRaycast = RaycastTop(position);
  ProcessMouse(data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
  if (!IsActiveAndEnabled()) return;
  ProcessMove(data);
  ProcessDrag(data);
}

void EventSystem::Press(PointerEventData& data, GameObject* current) {
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy(current, data, &IPointerDownHandler::OnPointerDown);
  // Lets an object that handles only clicks still count as pressed, which the release needs in
  // order to match it.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  data.clickCount = 1;
  data.clickTime = Time::UnscaledTime();
  data.pointerPress = pressed;
  data.rawPointerPress = current;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
  if (GameObject* drag = data.pointerDrag.Get()) {
    ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void EventSystem::ReleaseClickAndDrag(PointerEventData& data, GameObject* current) {
  ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  GameObject* pressed = data.pointerPress.Get();
  // Pressing a button's label and releasing on its icon still clicks, as both lead to the same
  // handler. A drag whose drag object is also the pressed object stays eligible, so releasing over
  // it sends a click instead of a drop.
  if (pressed && pressed == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute(pressed, data, &IPointerClickHandler::OnPointerClick);
  } else if (data.pointerDrag && data.dragging) {
    ExecuteEvents::ExecuteHierarchy(current, data, &IDropHandler::OnDrop);
  }
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // The press is already cleared here but `dragging` is still true, and that is the state an
  // OnEndDrag handler sees.
  if (data.pointerDrag && data.dragging) {
    ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
  }
  data.dragging = false;
  data.pointerDrag = nullptr;
}

// What every press starts with, touch or mouse: a fresh click and drag, the press position and
// ray, and the selection left when the press lands elsewhere.
void EventSystem::BeginPress(PointerEventData& data, GameObject* current) {
  data.eligibleForClick = true;
  // A zero delta also makes ProcessDrag return early, so the frame of the press sends no drag
  // events.
  data.delta = Vector2{};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  DeselectIfSelectionChanged(current);
}

void EventSystem::ProcessTouch(PointerEventData& data, bool pressed, bool released) {
  GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    BeginPress(data, current);
    // A touch has no hover before it lands, so enter is sent here, ahead of pointer-down.
    if (data.pointerEnter.Get() != current) {
      HandlePointerExitAndEnter(data, current);
      data.pointerEnter = current;
    }
    Press(data, current);
  }
  if (released) {
    ReleaseClickAndDrag(data, current);
    ExecuteEvents::ExecuteHierarchy(data.pointerEnter.Get(), data, &IPointerExitHandler::OnPointerExit);
    data.pointerEnter = nullptr;
  }
}

void EventSystem::ProcessMouse(PointerEventData& data, bool pressed, bool released) {
  GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    BeginPress(data, current);
    Press(data, current);
  }
  if (released) {
    ReleaseClickAndDrag(data, current);
    // Leaving for nullptr first exits every hovered object, so parents shared by the old and new
    // object get exit and enter again; a plain move would skip them.
    if (current != data.pointerEnter.Get()) {
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, current);
    }
  }
}

void EventSystem::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold_);
    // Compares squares, which avoids a root: with a threshold of 10, a move of (6, 8) gives 36 +
    // 64 = 100 and starts the drag, while (6, 7) gives 85 and does not.
    const bool start =
        !data.useDragThreshold || (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold;
    if (start) {
      ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // For instance, a button inside a draggable list is released once the list starts to move.
  // Clearing pointerPress keeps the up event from being sent again on later frames.
  if (data.pointerPress.Get() != data.pointerDrag.Get()) {
    ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  if (!newEnter || !data.pointerEnter) {
    // Taken out of the event data before the loop, so handlers that touch data.hovered cannot
    // disturb the iteration.
    const auto hovered = std::move(data.hovered);
    data.hovered.clear();
    for (const auto& h : hovered) ExecuteEvents::Execute(h.Get(), data, &IPointerExitHandler::OnPointerExit);
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  // ProcessMove calls this every frame; a pointer resting on the same object ends here without
  // events.
  if (data.pointerEnter.Get() == newEnter) return;
  GameObject* commonRoot = FindCommonRoot(data.pointerEnter.Get(), newEnter);
  if (GameObject* old = data.pointerEnter.Get()) {
    // Moving from A to B under a shared Panel exits A, stops at Panel and then enters B, so Panel
    // gets neither event.
    for (Transform* t = &old->GetTransform(); t; t = t->GetParent()) {
      GameObject& obj = t->GetGameObject();
      if (&obj == commonRoot) break;
      ExecuteEvents::Execute(&obj, data, &IPointerExitHandler::OnPointerExit);
      std::erase(data.hovered, Ref<GameObject>(obj));
    }
  }
  data.pointerEnter = newEnter;
  for (Transform* t = &newEnter->GetTransform(); t; t = t->GetParent()) {
    GameObject& obj = t->GetGameObject();
    if (&obj == commonRoot) break;
    ExecuteEvents::Execute(&obj, data, &IPointerEnterHandler::OnPointerEnter);
    // Added whether or not the object handles enter, so one that handles only exit is still
    // reached when the pointer leaves.
    data.hovered.push_back(Ref<GameObject>(obj));
  }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* current) {
  GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
  // This only clears the selection. A press on empty space finds no handler, so it deselects; a
  // press inside the selected object finds that object again and changes nothing.
  if (selectHandler != selected_.Get()) SetSelectedGameObject(nullptr);
}

}  // namespace Engine::UI
