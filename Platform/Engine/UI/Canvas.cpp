/*
 * Keeps root overlay canvases at the size of the screen and tracks the enabled canvases in one
 * list held in the shared UI state. OnEnable adds a canvas and fits it, and OnDisable takes it
 * out. FitAll walks that list and refits the canvases whose last fitted size differs from the
 * screen's.
 */
#include "Platform/Engine/UI/Canvas.h"

#include <algorithm>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/UI/UiState.h"

namespace Engine::UI {

// fitted_ is not copied: a new copy starts at (-1, -1), so FitAll sees a mismatch and lays it out.
Canvas::Canvas(const Canvas& other)
    : ScriptBehaviour(other), renderMode_(other.renderMode_), sortingOrder_(other.sortingOrder_) {}

Canvas& Canvas::operator=(const Canvas& other) {
  ScriptBehaviour::operator=(other);
  renderMode_ = other.renderMode_;
  sortingOrder_ = other.sortingOrder_;
  return *this;
}

Vector2 Canvas::ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

void Canvas::SetScreenSize(Vector2 size) {
  // The casts drop fractions: a width of 1280.7 is passed on as 1280.
  Screen::SetResolution(static_cast<std::int32_t>(size.x), static_cast<std::int32_t>(size.y));
  FitAll();
}

void Canvas::FitAll() {
  const Vector2 size = ScreenSize();
  for (Canvas* c : Detail::Ui().canvases)
    if (c->fitted_ != size) c->FitToScreen();
}

std::span<Canvas* const> Canvas::EnabledCanvases() { return Detail::Ui().canvases; }

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  if (IsActiveAndEnabled()) FitToScreen();
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().GetParent(); t; t = t->GetParent())
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  // The walk does not stop at the first canvas found, so the topmost one wins.
  for (const Transform* t = GetTransform().GetParent(); t; t = t->GetParent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
  return *root;
}

void Canvas::FitToScreen() {
  // Leaves fitted_ untouched, so a canvas skipped here can still be fitted by a later FitAll.
  if (renderMode_ != RenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
  RectTransform& rt = EnsureRectTransform(GetGameObject());
  Transform& t = GetTransform();
  const Vector2 size = ScreenSize();
  fitted_ = size;
  t.SetLocalScale(Vector3::One());
  t.SetLocalRotation(Quaternion::Identity());
  rt.SetAnchorMin({0.0f, 0.0f});
  rt.SetAnchorMax({0.0f, 0.0f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  // With the pivot at the centre, a 1920 by 1080 screen gives (960, 540), which puts the lower
  // left corner at the origin.
  t.SetPosition({size.x * 0.5f, size.y * 0.5f, 0.0f});
}

void Canvas::Awake() { EnsureRectTransform(GetGameObject()); }

void Canvas::OnEnable() {
  auto& canvases = Detail::Ui().canvases;
  if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) canvases.push_back(this);
  FitToScreen();
}

void Canvas::OnDisable() { std::erase(Detail::Ui().canvases, this); }

}  // namespace Engine::UI
