#pragma once
// An object that the configuration's live updates may write into, when it agrees.

#include "Platform/Runtime/Object.h"

namespace Velmarin {

class IExternalUpdateController : public virtual System::Object {
 public:
  ~IExternalUpdateController() override = default;
  // Whether a remote patch may write its values into this object's fields.
  virtual bool WantsExternalUpdates() const = 0;
};

}  // namespace Velmarin
