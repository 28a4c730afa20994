/*
 * Abstract contract for video ads, addressed by a variant string: a caller can cache a variant,
 * ask whether it is available and show it. Showing returns nothing, so the outcome reaches the
 * caller through the events, whose first argument names the variant.
 */
#pragma once
// The video part of the plugin facade's ads. Event arguments are the variant (and the new
// availability).

#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IAdInfo.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IVideo : public virtual System::Object {
 public:
  ~IVideo() override = default;

  virtual std::shared_ptr<IAdInfo> LastShown() const = 0;
  virtual std::string ShownVariant() const = 0;
  virtual bool IsShowing() const = 0;
  virtual void Show() = 0;
  virtual void Show(const std::string& variant) = 0;
  virtual void Show(const std::string& variant, const std::string& placement) = 0;
  virtual void Cache(const std::string& variant) = 0;
  // The answer holds for the variant asked about; a caller with several variants must ask for each
  // one.
  virtual bool IsAvailable(const std::string& variant) const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual System::Event<std::string>& ShowingStart() = 0;
  virtual System::Event<std::string>& ShowingSuccess() = 0;
  virtual System::Event<std::string>& ShowingFail() = 0;
  virtual System::Event<std::string>& ShowingCancel() = 0;
  virtual System::Event<std::string, bool>& AvailabilityChange() = 0;
};

}  // namespace Velmarin::Plugins
