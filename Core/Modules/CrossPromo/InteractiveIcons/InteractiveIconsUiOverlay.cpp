#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiOverlay.h"

#include <algorithm>

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/SafeArea.h"
#include "Core/Modules/CrossPromo/Utility/ServiceLookup.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Velmarin::CrossPromo::InteractiveIconsUI {

using ::Engine::UIElements::DisplayStyle;
using ::Engine::UIElements::PickingMode;
using ::Engine::UIElements::VisualElement;
using InteractiveIcons::InteractiveIcon;

void InteractiveIconsUiOverlay::Awake() {
  instance_ = *this;
  service_ = ServiceLookup::Get();
}

::Engine::UIElements::UIDocument* InteractiveIconsUiOverlay::Document() const {
  if (iconLayoutDocument) return iconLayoutDocument.Get();
  return GetComponent<::Engine::UIElements::UIDocument>();
}

void InteractiveIconsUiOverlay::OnEnable() {
  ::Engine::UIElements::UIDocument* document = Document();
  const std::shared_ptr<VisualElement> root = document ? document->rootVisualElement() : nullptr;
  const float referenceDpi = document && document->panelSettings() ? document->panelSettings()->referenceDpi : 96.0f;

  icons_ = root ? root->Query<VisualElement>({}, IconClassname) : std::vector<std::shared_ptr<VisualElement>>{};
  iconCount = static_cast<std::int32_t>(icons_.size());
  // One loader entry per slot: a layout that gained slots since the first enable gets empty
  // entries for them, so no slot is ever looked up past the end.
  displays_.resize(icons_.size());

  if (overrideIconSizeInLayout) {
    const float pixels = referenceDpi * iconSizeInMm / MmInInch;
    for (const auto& icon : icons_) {
      icon->style.width = pixels;
      icon->style.height = pixels;
    }
  }
  if (root) {
    for (const auto& area : root->Query<SafeArea>()) area->pickingMode = PickingMode::Ignore;
  }
  HideAll();
  Init.Invoke();
  if (ads_) StartCoroutine(ShowWhenReady(false));
}

void InteractiveIconsUiOverlay::Start() {
  if (showIconsOnStart && !ads_) StartFetch();
}

void InteractiveIconsUiOverlay::StartFetch() {
  // One fetch at a time: a second set would keep the first one's apps registered for ever.
  if (fetch_ && fetch_.IsRunning()) return;
  fetch_ = StartCoroutine(FetchSet());
}

::Engine::Routine InteractiveIconsUiOverlay::FetchSet() {
  // The service is looked up again while it is missing: an overlay that starts before the
  // core would otherwise wait for ever.
  InteractiveIconsUiOverlay* self = this;
  co_await ::Engine::WaitUntil([self] {
    if (!self->service_) self->service_ = ServiceLookup::Get();
    return self->service_ && self->service_->IsAdAvailable<InteractiveIcon>();
  });
  ads_ = service_->GetAdsInBulk<InteractiveIcon>(iconCount);
  const std::vector<std::shared_ptr<InteractiveIcon>>& ads = *ads_;
  displays_.assign(icons_.size(), nullptr);
  for (std::size_t slot = 0; slot < displays_.size(); ++slot) {
    if (slot >= ads.size() || !ads[slot]) continue;
    ads[slot]->Show();
    displays_[slot] = ads[slot]->Display();
    RegisterClick(ads[slot]);
  }
  co_await ShowWhenReady(false);
}

::Engine::Routine InteractiveIconsUiOverlay::ShowWhenReady(bool showAll) {
  co_yield nullptr;
  // A loader is done when its picture came or failed: a picture that cannot be read never
  // holds the set back.
  InteractiveIconsUiOverlay* self = this;
  co_await ::Engine::WaitUntil([self] {
    return std::all_of(self->displays_.begin(), self->displays_.end(),
                       [](const std::shared_ptr<IconDisplay>& d) { return !d || d->IsFinished(); });
  });
  bool anyImage = false;
  const std::size_t slots = std::min(icons_.size(), displays_.size());
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const std::shared_ptr<IconDisplay>& display = displays_[slot];
    if (!display) continue;
    icons_[slot]->style.backgroundImage = display->IsReady() ? display->Tex() : nullptr;
    anyImage |= display->IsReady();
  }
  // The elements of a document enabled again are new ones: their taps are wired again.
  if (ads_) {
    for (const auto& ad : *ads_) {
      if (ad) RegisterClick(ad);
    }
  }
  SetShown(showAll || anyImage);
}

void InteractiveIconsUiOverlay::RegisterClick(const std::shared_ptr<InteractiveIcon>& icon) {
  const std::size_t slots = std::min(icons_.size(), displays_.size());
  for (std::size_t slot = 0; slot < slots; ++slot) {
    if (!displays_[slot] || displays_[slot]->Id() != icon->Id()) continue;
    icons_[slot]->UnregisterClickCallback(this);
    const std::weak_ptr<InteractiveIcon> weak = icon;
    icons_[slot]->RegisterClickCallback(this, [weak] {
      if (const auto ad = weak.lock()) ad->Click();
    });
    return;
  }
}

void InteractiveIconsUiOverlay::SetShown(bool shown) {
  const DisplayStyle display = shown ? DisplayStyle::Flex : DisplayStyle::None;
  if (::Engine::UIElements::UIDocument* document = Document(); document && document->rootVisualElement())
    document->rootVisualElement()->style.display = display;
  for (const auto& icon : icons_) icon->style.display = display;
}

void InteractiveIconsUiOverlay::ShowAll() {
  if (!ads_) {
    StartFetch();
    return;
  }
  StartCoroutine(ShowWhenReady(true));
}

void InteractiveIconsUiOverlay::HideAll() { SetShown(false); }

void InteractiveIconsUiOverlay::DestroySet() {
  if (!ads_) return;
  for (const auto& ad : *ads_) {
    if (ad) ad->Destroy();
  }
  ads_.reset();
  std::fill(displays_.begin(), displays_.end(), nullptr);
}

void InteractiveIconsUiOverlay::UnloadAll() {
  DestroySet();
  HideAll();
}

void InteractiveIconsUiOverlay::OnDestroy() { DestroySet(); }

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
