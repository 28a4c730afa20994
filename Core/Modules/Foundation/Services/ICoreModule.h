#pragma once
// Obsolete: the former name of the contract `ICoreService`; derive from or depend on `ICoreService` instead.
// Kept so that code and declarations that still name it keep working: the type registry
// marks it obsolete, and a dependency on it also matches the services related to it by
// inheritance.

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin {

class ICoreModule : public virtual ICoreService {
 public:
  ~ICoreModule() override = default;
};

}  // namespace Velmarin
