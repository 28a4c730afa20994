#pragma once
// The ads service: one ad-unit controller per ad format, the impression revenue and the
// fullscreen notification.
//
// Declared attributes (type registration): none. The contract deliberately carries no
// identifying-type mark, so a service that names it in a dependency declaration is not
// ordered after the ads service.
//
// C++ form of the generic lookups: `GetAdUnitController<T>()` and its second name
// `GetController<T>()` are non-virtual templates over the one virtual lookup by the result
// contract's type descriptor, `FindAdUnitController`, which implementations override.

#include <memory>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitControllerBase.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements {

class IAdvertisementsService : public virtual ICoreService {
 public:
  ~IAdvertisementsService() override = default;

  // The controller of the format whose result contract is T; null when the format has no
  // controller (or its controller is not an `IAdUnitController<T>`).
  template <class T>
  std::shared_ptr<IAdUnitController<T>> GetAdUnitController() {
    return std::dynamic_pointer_cast<IAdUnitController<T>>(FindAdUnitController(System::Type::Of<T>()));
  }
  template <class T>
  std::shared_ptr<IAdUnitController<T>> GetController() {
    return GetAdUnitController<T>();
  }

  // A settable callback property (overwrite with Clear() then Add): called once per paid
  // impression.
  virtual System::Event<std::shared_ptr<IAdImpressionInfo>>& AdImpression() = 0;
  // A settable callback property: called with true when a fullscreen ad starts showing and
  // with false when it is hidden.
  virtual System::Event<bool>& FullscreenAdShown() = 0;

 protected:
  // The controller of the format whose result contract is `resultContract`; null when none.
  virtual std::shared_ptr<IAdUnitControllerBase> FindAdUnitController(const System::Type& resultContract) = 0;
};

}  // namespace Velmarin::Advertisements
