/*
 * Each new controller subscribes itself in its constructor with IInterstitialAdResult as the
 * result type, so creating one needs no separate subscription call.
 */
#include "Core/Modules/Advertisements/Controllers/InterstitialController.h"

#include "Core/Modules/Advertisements/Controllers/FullscreenAnnouncements.h"

namespace Velmarin::Advertisements {

InterstitialController::InterstitialController() { FullscreenAnnouncements::Subscribe<IInterstitialAdResult>(*this); }

InterstitialController::~InterstitialController() = default;

}  // namespace Velmarin::Advertisements
