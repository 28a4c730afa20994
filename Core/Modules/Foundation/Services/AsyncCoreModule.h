#pragma once
// Obsolete: the former name of `AsyncCoreService`; derive from or depend on `AsyncCoreService` instead.
// Kept so that code and declarations that still name it keep working: the type registry
// marks it obsolete, and a dependency on it also matches the services related to it by
// inheritance.

#include "Core/Modules/Foundation/Services/AsyncCoreService.h"

namespace Velmarin {

class AsyncCoreModule : public AsyncCoreService {
 public:
  ~AsyncCoreModule() override = default;
};

}  // namespace Velmarin
