#pragma once
// A full-screen overlay of icon ads ("Velmarin.CrossPromo.InteractiveIconsUI.InteractiveIconsUiOverlay"),
// drawn with a layout document of the retained-mode UI. Every element of class "icon" in the
// layout is a slot: the overlay asks the service for that many icons in one request, waits
// until every picture has loaded (or failed), then puts each picture on its slot's element
// and shows the document; a tap on an element clicks its icon. The icons are sized from
// `iconSizeInMm` when `overrideIconSizeInLayout` is set, and `SafeArea` elements keep them out
// of the screen's unsafe edges.
//
// The set of icons stays while the overlay is disabled and is shown again at each enable;
// `UnloadAll()` and the destruction destroy it (freeing the apps for other icons).
// `Instance` is the last overlay made; `Init` is raised at every enable, once the icons are
// hidden. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Core/Modules/CrossPromo/InteractiveIcons/IconDisplay.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIcon.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::CrossPromo {
class CrossPromoService;
}

namespace Velmarin::CrossPromo::InteractiveIconsUI {

class InteractiveIconsUiOverlay : public ::Engine::ScriptBehaviour {
 public:
  static constexpr float MmInInch = 25.4f;
  static constexpr std::string_view IconClassname = "icon";

  // The last overlay made (none once it is destroyed).
  static InteractiveIconsUiOverlay* Instance() { return instance_.Get(); }
  // Raised at every enable, after the icons were hidden.
  static inline System::Event<> Init;

  // Fetches a set when there is none; else shows the current set once every picture loaded.
  void ShowAll();
  // Hides the document's root and every icon element.
  void HideAll();
  // Destroys every icon of the set, hides everything and forgets the set.
  void UnloadAll();

  // The editor's settings.
  std::int32_t iconCount = 4;
  bool showIconsOnStart = false;
  bool overrideIconSizeInLayout = false;
  float iconSizeInMm = 15.0f;
  ::Engine::Ref<::Engine::UIElements::UIDocument> iconLayoutDocument;

  // The slots' elements in document order, their loaders, and the current set (none when
  // there is no set).
  const std::vector<std::shared_ptr<::Engine::UIElements::VisualElement>>& Icons() const { return icons_; }
  const std::vector<std::shared_ptr<IconDisplay>>& Displays() const { return displays_; }
  const std::optional<std::vector<std::shared_ptr<InteractiveIcons::InteractiveIcon>>>& Ads() const { return ads_; }

  static void VisitFields(System::FieldList<InteractiveIconsUiOverlay>& f) {
    f.Public("iconCount", &InteractiveIconsUiOverlay::iconCount);
    f.Public("showIconsOnStart", &InteractiveIconsUiOverlay::showIconsOnStart);
    f.Public("overrideIconSizeInLayout", &InteractiveIconsUiOverlay::overrideIconSizeInLayout);
    f.Public("iconSizeInMm", &InteractiveIconsUiOverlay::iconSizeInMm);
    f.Public("iconLayoutDocument", &InteractiveIconsUiOverlay::iconLayoutDocument);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  ::Engine::UIElements::UIDocument* Document() const;
  // Starts a fetch unless one still runs.
  void StartFetch();
  ::Engine::Routine FetchSet();
  // Waits one frame and until every loader is done; then puts the pictures on the slots and
  // shows the document (always with `showAll`, else when at least one slot got a picture).
  ::Engine::Routine ShowWhenReady(bool showAll);
  void RegisterClick(const std::shared_ptr<InteractiveIcons::InteractiveIcon>& icon);
  void SetShown(bool shown);
  void DestroySet();

  std::vector<std::shared_ptr<::Engine::UIElements::VisualElement>> icons_;
  std::vector<std::shared_ptr<IconDisplay>> displays_;
  std::optional<std::vector<std::shared_ptr<InteractiveIcons::InteractiveIcon>>> ads_;
  std::shared_ptr<CrossPromoService> service_;
  ::Engine::Coroutine fetch_;

  static inline ::Engine::Ref<InteractiveIconsUiOverlay> instance_;
};

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
