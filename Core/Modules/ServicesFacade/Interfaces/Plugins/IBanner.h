#pragma once
// The banner part of the plugin facade's ads. Event arguments are the variant.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/BannerPlacement.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IBanner : public virtual System::Object {
 public:
  ~IBanner() override = default;

  virtual std::string ShownVariant() const = 0;
  virtual bool IsShown() const = 0;
  virtual void Show(const std::string& variant, BannerPlacement placement) = 0;
  virtual void Hide() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual System::Event<std::string>& BannerShowSuccess() = 0;
  virtual System::Event<std::string>& BannerShowFail() = 0;
  virtual System::Event<>& BannerHide() = 0;
};

}  // namespace Velmarin::Plugins
