#pragma once
// One displayable ad, made per show by a format controller.

#include <memory>
#include <string>

#include "Core/Modules/CrossPromoInterface/IAdInfo.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::CrossPromo {

class IAd : public virtual System::Object {
 public:
  ~IAd() override = default;
  virtual System::Event<>& Shown() = 0;
  virtual System::Event<>& Hidden() = 0;
  virtual System::Event<>& ShowFailed() = 0;
  virtual System::Event<>& Clicked() = 0;
  // A fresh copy of the ad's snapshot at every read.
  virtual std::shared_ptr<IAdInfo> DisplayedAdInfo() const = 0;
  virtual void Show() = 0;
  virtual void Click() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual void Impress() = 0;
  virtual void AddTrackingParam(const std::string& key, const std::string& value) = 0;
};

}  // namespace Velmarin::CrossPromo
