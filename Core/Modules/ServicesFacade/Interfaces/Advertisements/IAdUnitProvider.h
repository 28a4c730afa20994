#pragma once
// A source of ads of one format (the mediation network, cross-promotion, ...) among which an
// ad-unit controller chooses; TResult is the format's result contract.

#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdState.h"

namespace Velmarin::Advertisements {

template <class TResult>
class IAdUnitProvider : public virtual IAdState {
 public:
  ~IAdUnitProvider() override = default;

  // The result of the current (or last) show; null when there is none.
  virtual std::shared_ptr<TResult> CurrentResult() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void Prepare(const std::string& placement) = 0;
  virtual void Show(const std::string& placement) = 0;
  virtual bool IsReady() const = 0;
  virtual double ExpectedRevenue() const = 0;
};

}  // namespace Velmarin::Advertisements
