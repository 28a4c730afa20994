#pragma once
// Obsolete: the former name of `CoreService`; derive from or depend on `CoreService` instead.
// Kept so that code and declarations that still name it keep working: the type registry
// marks it obsolete, and a dependency on it also matches the services related to it by
// inheritance.

#include "Core/Modules/Foundation/Services/CoreService.h"

namespace Velmarin {

class CoreModule : public CoreService {
 public:
  ~CoreModule() override = default;
};

}  // namespace Velmarin
