#pragma once
// The root of a user interface: the elements below it (objects with RectTransforms) are
// drawn on the screen, later siblings over earlier ones, canvases of a higher
// `sortingOrder` over lower ones (the later enabled of equal orders on top).
//
// Screen-space overlay canvases (the default, and the only mode the stand-in lays out)
// cover the screen: a root canvas sizes its RectTransform to the screen (pivot at the
// centre, local position at the screen's centre, scale 1), so world positions of its
// elements are screen pixels with the origin at the lower left. The screen is the engine's
// (Screen, Rendering/Camera.h); canvases follow a change of its resolution at once through
// `SetScreenSize`, else at the next UI step.
//
// A canvas takes part in pointer events when its object also has a GraphicRaycaster.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine::UI {

enum class RenderMode : std::int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public ScriptBehaviour {
 public:
  Canvas() = default;
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas& other);

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  std::int32_t SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }
  // No canvas above it.
  bool IsRootCanvas() const;
  // The canvas at the top of its hierarchy (itself when root).
  Canvas& RootCanvas();

  static Vector2 ScreenSize();
  // Sets the screen's resolution and resizes every enabled root overlay canvas.
  static void SetScreenSize(Vector2 size);
  // Refits the canvases whose size is not the screen's (the UI step does it every frame).
  static void FitAll();

  // The enabled canvases, in the order they were enabled (internal to the UI).
  static std::span<Canvas* const> EnabledCanvases();
  // Lays a root overlay canvas over the screen.
  void FitToScreen();

  static void VisitFields(System::FieldList<Canvas>& f) {
    f.NonPublic("renderMode", &Canvas::renderMode_).FormerlyNamed("m_RenderMode");
    f.NonPublic("sortingOrder", &Canvas::sortingOrder_).FormerlyNamed("m_SortingOrder");
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  std::int32_t sortingOrder_ = 0;
  Vector2 fitted_{-1.0f, -1.0f};
};

}  // namespace Engine::UI

template <>
struct System::EnumNames<Engine::UI::RenderMode> {
  using E = Engine::UI::RenderMode;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {E::ScreenSpaceCamera, "ScreenSpaceCamera"}, {E::WorldSpace, "WorldSpace"}};
};
