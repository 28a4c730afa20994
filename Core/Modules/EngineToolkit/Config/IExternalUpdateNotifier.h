#pragma once
// An object that wants to know when the configuration's live updates wrote into it.

#include "Platform/Runtime/Object.h"

namespace Velmarin {

class IExternalUpdateNotifier : public virtual System::Object {
 public:
  ~IExternalUpdateNotifier() override = default;
  // Called after a remote patch changed the object's fields.
  virtual void UpdatedExternally() = 0;
};

}  // namespace Velmarin
