#pragma once
// The ad-unit controller of one ad format; T is the format's result contract.
//
// The callback forms overload the placement forms of the base; an implementation overrides
// all of them (or brings the base's into scope), so none hides another.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdStateChangeEvents.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitControllerBase.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitProvider.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Advertisements {

template <class T>
class IAdUnitController : public virtual IAdUnitControllerBase,
                          public virtual IAdState,
                          public virtual IAdStateChangeEvents<T> {
 public:
  using PrepareCallback = std::function<void(bool prepared)>;
  using ResultCallback = std::function<void(std::shared_ptr<T> result)>;

  ~IAdUnitController() override = default;

  using IAdUnitControllerBase::Prepare;
  using IAdUnitControllerBase::Show;

  // The provider chosen for the current or last show; null before the first choice.
  virtual std::shared_ptr<IAdUnitProvider<T>> CurrentProvider() const = 0;
  virtual void Prepare(PrepareCallback prepareCallback, const std::string& placement) = 0;
  virtual void Show(ResultCallback resultCallback, const std::string& placement) = 0;
  virtual void Prepare(PrepareCallback prepareCallback) = 0;
  virtual void Show(ResultCallback resultCallback) = 0;
  virtual bool IsReady() const = 0;
  // A settable callback property (overwrite with Clear() then Add), called with the new
  // availability.
  virtual System::Event<bool>& AvailabilityChanged() = 0;
  // The controller's providers, in its order.
  virtual std::vector<std::shared_ptr<IAdUnitProvider<T>>> Providers() const = 0;
};

}  // namespace Velmarin::Advertisements
