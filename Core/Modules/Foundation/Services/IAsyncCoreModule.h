#pragma once
// Obsolete: the former name of the contract `IAsyncCoreService`; derive from or depend on `IAsyncCoreService` instead.
// Kept so that code and declarations that still name it keep working: the type registry
// marks it obsolete, and a dependency on it also matches the services related to it by
// inheritance.

#include "Core/Modules/Foundation/Services/IAsyncCoreService.h"

namespace Velmarin {

class IAsyncCoreModule : public virtual IAsyncCoreService {
 public:
  ~IAsyncCoreModule() override = default;
};

}  // namespace Velmarin
