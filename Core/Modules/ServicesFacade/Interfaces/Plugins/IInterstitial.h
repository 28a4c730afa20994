#pragma once
// The interstitial part of the plugin facade's ads, with the More Games view. Event arguments
// are the variant.

#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IAdInfo.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IInterstitial : public virtual System::Object {
 public:
  ~IInterstitial() override = default;

  virtual std::shared_ptr<IAdInfo> LastShown() const = 0;
  virtual std::string ShownVariant() const = 0;
  virtual bool IsShown() const = 0;
  virtual void Show(const std::string& variant) = 0;
  virtual void ShowCached(const std::string& variant) = 0;
  virtual void ShowMoreGames() = 0;
  virtual bool IsMoreGamesAvailable() const = 0;
  virtual void Cache(const std::string& variant) = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual System::Event<std::string>& InterstitialWillShow() = 0;
  virtual System::Event<std::string>& InterstitialShowFail() = 0;
  virtual System::Event<std::string>& InterstitialHide() = 0;
};

}  // namespace Velmarin::Plugins
