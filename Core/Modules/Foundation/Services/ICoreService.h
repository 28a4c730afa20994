#pragma once
// The marker of services: every class of the program that implements it is a candidate
// for the core's service discovery. Every service contract extends it (or
// `IAsyncCoreService` when its implementation starts asynchronously).

#include "Core/Modules/Foundation/Services/ICoreServiceBase.h"

namespace Velmarin {

class ICoreService : public virtual ICoreServiceBase {
 public:
  ~ICoreService() override = default;
};

}  // namespace Velmarin
