/*
 * Takes an icon ad from its picture load through impression and clicks to release. Show gives a
 * new loader a callback that ends in OnDisplayed, which sets the visible flag, sends the
 * impression and raises the outcome event. Clicks run as a detached coroutine through the
 * controller's service. The controller is held weakly: once it is gone, the impression and the
 * registry release are skipped, while a click ends in a warning.
 */
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIcon.h"

#include "Core/Modules/CrossPromo/Controllers/InteractiveIconsController.h"
#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo::InteractiveIcons {

InteractiveIcon::InteractiveIcon(std::string id, std::string asset, CrossPromo::DisplayedAdInfo adInfo,
                                 std::weak_ptr<InteractiveIconsController> controller)
    : id_(std::move(id)), asset_(std::move(asset)), adInfo_(std::move(adInfo)), controller_(std::move(controller)) {}

void InteractiveIcon::Show() {
  iconDisplay_ = std::make_shared<InteractiveIconsUI::IconDisplay>(id_, asset_);
  // The callback holds the icon weakly, so a load that ends after the icon was released does
  // nothing.
  const std::weak_ptr<InteractiveIcon> weak = shared_from_this();
  iconDisplay_->Load([weak](bool success) {
    if (const auto self = weak.lock()) self->OnDisplayed(success);
  });
}

void InteractiveIcon::OnDisplayed(bool success) {
  if (success) {
    isVisible_ = true;
    Impress();
    shown_.Invoke();
  } else {
    isVisible_ = false;
    showFailed_.Invoke();
  }
}

void InteractiveIcon::Impress() {
  if (impressionTracked_) return;
  // Set before the controller is looked up, so a second Show cannot send a second impression; one
  // skipped because the controller is gone is not tried again.
  impressionTracked_ = true;
  if (const auto controller = controller_.lock())
    controller->Service().ExecuteImpression(AdUnit::InteractiveIcon, adInfo_.Copy(), false);
}

void InteractiveIcon::Click() {
  Log::InfoFormat("CP Interactive icon {0} has been clicked.", id_);
  ClickAsync().Forget();
}

System::Threading::Tasks::Task<void> InteractiveIcon::ClickAsync() {
  // Keeps the icon alive across the co_await, even if its other owners let go of it while the
  // click runs.
  const std::shared_ptr<InteractiveIcon> self = shared_from_this();
  try {
    const auto controller = controller_.lock();
    if (!controller) throw System::InvalidOperationException("The cross-promotion service is not available.");
    const bool clicked = co_await controller->Service().ExecuteClickAsync(AdUnit::InteractiveIcon, adInfo_.Copy());
    // Stored before Clicked is raised, so a handler that reads DisplayedAdInfo() gets the new
    // flag.
    adInfo_.alreadyClicked = clicked;
    clicked_.Invoke();
  } catch (const System::Exception& exception) {
    // Click does not await the task, so a failure has to end here; when the service throws,
    // Clicked is not raised.
    Log::WarningFormat("[CP] Exception during click: {0}.", exception.ToString());
  } catch (const std::exception& exception) {
    Log::WarningFormat("[CP] Exception during click: {0}.", std::string(exception.what()));
  }
}

void InteractiveIcon::Hide() {
  // Hidden is raised only on a change from visible, so a repeated Hide, or one before the picture
  // loaded, raises nothing.
  if (!isVisible_) return;
  isVisible_ = false;
  hidden_.Invoke();
}

void InteractiveIcon::Destroy() {
  isVisible_ = false;
  isUnloaded_ = true;
  if (Tex() && iconDisplay_) iconDisplay_->DestroyTexture();
  if (const auto controller = controller_.lock()) controller->OnAdUnloaded(id_);
}

void InteractiveIcon::AddTrackingParam(const std::string& key, const std::string& value) {
  if (adInfo_.trackingEvents) adInfo_.trackingEvents->AddParameter(key, value);
}

std::shared_ptr<::Engine::Texture2D> InteractiveIcon::Tex() const {
  if (!iconDisplay_) {
    Log::WarningFormat("Texture is not available before Show.");
    return nullptr;
  }
  return iconDisplay_->Tex();
}

}  // namespace Velmarin::CrossPromo::InteractiveIcons
