/*
 * Groups the ad formats behind one object and adds the switches that concern ads as a whole.
 * Callers take a format from its accessor and work with that part's own interface. The banner,
 * interstitial and icon parts also declare their own Initialize and Deinitialize, separate from
 * the pair here.
 */
#pragma once
// The ads part of the plugin facade.

#include <memory>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IBanner.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IInteractiveIcons.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IInterstitial.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IVideo.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IAds : public virtual System::Object {
 public:
  ~IAds() override = default;

  virtual std::shared_ptr<IBanner> Banner() const = 0;
  virtual std::shared_ptr<IInterstitial> Interstitial() const = 0;
  virtual std::shared_ptr<IVideo> Video() const = 0;
  virtual std::shared_ptr<IInteractiveIcons> InteractiveIcons() const = 0;
  virtual bool IsBackgroundAdActive() const = 0;
  virtual void SetIsBackgroundAdActive(bool value) = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void BlockAdsAfterInapp() = 0;
};

}  // namespace Velmarin::Plugins
