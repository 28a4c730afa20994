#pragma once
// The installed-app filter: the cross-promotion service makes the first concrete type of
// the registry that implements it at its start and asks it whether a promoted app is
// installed (`IsTargetAppNotInstalled`). Arguments are AdFilterArgs values behind the
// interface.

#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/CrossPromo/Filter/IAdFilterArgs.h"

namespace Velmarin::CrossPromo {

class IAdFilter : public virtual System::Object {
 public:
  ~IAdFilter() override = default;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool CanShowAd(const std::shared_ptr<IAdFilterArgs>& args) = 0;
  virtual std::optional<std::string> GetIosSchema(const std::shared_ptr<IAdFilterArgs>& args) = 0;
  virtual bool IsTargetAppNotInstalled(const std::shared_ptr<IAdFilterArgs>& args) = 0;
  virtual void AddToFilter(const std::shared_ptr<IAdFilterArgs>& args) = 0;
};

}  // namespace Velmarin::CrossPromo
