/*
 * Runs one canvas slot through first load, tap, replacement and unload. The slots share a static
 * queue and flag: the first to start waits for the service and then drains the queue, and each
 * slot taken from it loads its own icon. LoadFirst and Replace store the icon in ad_ before
 * ShowWhenLoaded waits for it, because that routine compares against ad_ afterwards to drop an
 * outdated icon. Visibility changes go through SetVisible, where a forced hide wins.
 */
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiSingleDisplay.h"

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/Utility/ServiceLookup.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Velmarin::CrossPromo::InteractiveIconsUI {

using InteractiveIcons::InteractiveIcon;

// The drain leaves the shared flag set when it ends, so a slot made later clears it here to get
// its own queue entry served.
void InteractiveIconsUiSingleDisplay::Awake() { alreadyStartedInit = false; }

void InteractiveIconsUiSingleDisplay::Start() { StartCoroutine(StartRoutine()); }

::Engine::Routine InteractiveIconsUiSingleDisplay::StartRoutine() {
  SetVisible(false);
  // Queued before the flag is checked: a slot that returns at the next line is still served by the
  // start-up already waiting.
  if (loadAdAtStart) InitQueue.Enqueue(::Engine::Ref<InteractiveIconsUiSingleDisplay>(*this), static_cast<float>(priority));
  if (alreadyStartedInit) co_return;
  alreadyStartedInit = true;
  co_await ::Engine::WaitUntil([] {
    const auto service = ServiceLookup::Get();
    return service && service->IsAdAvailable<InteractiveIcon>();
  });
  while (InitQueue.Count() > 0) {
    const ::Engine::Ref<InteractiveIconsUiSingleDisplay> slot = InitQueue.Dequeue();
    // The load runs as the slot's own coroutine, so that slot's Unload can stop it and a slow
    // picture does not hold back the other slots.
    if (slot) slot->StartCoroutine(slot->LoadFirst());
  }
}

::Engine::Routine InteractiveIconsUiSingleDisplay::LoadFirst() {
  co_await ::Engine::WaitUntil([] { return ServiceLookup::Get() != nullptr; });
  ad_ = ServiceLookup::Get()->GetAd<InteractiveIcon>();
  if (!ad_) co_return;
  co_await ShowWhenLoaded(ad_);
}

::Engine::Routine InteractiveIconsUiSingleDisplay::Replace() {
  // Asked for while the old icon is still registered: the new one promotes another app.
  const auto service = ServiceLookup::Get();
  std::shared_ptr<InteractiveIcon> next = service ? service->GetAd<InteractiveIcon>() : nullptr;
  if (ad_) ad_->Destroy();
  SetVisible(false);
  // Without a next icon ad_ becomes null, and the slot stays hidden until a later Replace finds
  // one.
  ad_ = std::move(next);
  if (!ad_) co_return;
  co_await ShowWhenLoaded(ad_);
}

::Engine::Routine InteractiveIconsUiSingleDisplay::ShowWhenLoaded(std::shared_ptr<InteractiveIcon> icon) {
  icon->Show();
  // Done means loaded or failed: a picture that cannot be read ends the wait.
  const std::shared_ptr<IconDisplay> display = icon->Display();
  // The raw pointer stays valid through the wait because `display`, kept in this coroutine's
  // frame, owns the loader.
  const IconDisplay* loader = display.get();
  co_await ::Engine::WaitUntil([loader] { return loader->IsFinished(); });
  // A newer icon took the slot meanwhile, or the load failed: this one is not shown.
  if (icon != ad_ || !display->IsReady()) co_return;
  if (image) image->SetTexture(icon->Tex());
  SetVisible(true);
}

void InteractiveIconsUiSingleDisplay::SetVisible(bool visible) {
  // A picture that finishes loading after Hide() arrives here with true and still ends hidden. The
  // event below is raised at every call, even when the state did not change.
  isVisible_ = visible && !forceHide_;
  if (canvasGroup) {
    canvasGroup->SetAlpha(isVisible_ ? 1.0f : 0.0f);
    canvasGroup->SetInteractable(isVisible_);
  }
  if (isVisible_)
    shown_.Invoke(*this);
  else
    hidden_.Invoke(*this);
}

void InteractiveIconsUiSingleDisplay::OnPointerClick(::Engine::UI::PointerEventData&) {
  // The click coroutine holds its own reference to the icon, so Replace may drop ad_ while the
  // click is still running.
  if (ad_) ad_->Click();
  StartCoroutine(Replace());
}

void InteractiveIconsUiSingleDisplay::Show() {
  forceHide_ = false;
  // This is the icon's own flag, set when its picture loaded, not the slot's. A slot hidden by
  // Hide() therefore shows the same icon again, while an icon still loading or failed is replaced.
  if (ad_ && ad_->IsVisible()) {
    if (image) image->SetTexture(ad_->Tex());
    SetVisible(true);
    return;
  }
  StartCoroutine(Replace());
}

void InteractiveIconsUiSingleDisplay::Hide() {
  forceHide_ = true;
  SetVisible(false);
}

void InteractiveIconsUiSingleDisplay::NextAd() { StartCoroutine(Replace()); }

void InteractiveIconsUiSingleDisplay::Unload() {
  // Stopped first, so no waiting routine can set ad_ or show a picture once the icon is destroyed.
  StopAllCoroutines();
  if (ad_) ad_->Destroy();
  ad_.reset();
}

void InteractiveIconsUiSingleDisplay::OnDestroy() { Unload(); }

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
