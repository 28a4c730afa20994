#pragma once
// Obsolete: the former name of the contract `ICoreServiceBase`; derive from or depend on `ICoreServiceBase` instead.
// Kept so that code and declarations that still name it keep working: the type registry
// marks it obsolete, and a dependency on it also matches the services related to it by
// inheritance.

#include "Core/Modules/Foundation/Services/ICoreServiceBase.h"

namespace Velmarin {

class ICoreModuleBase : public virtual ICoreServiceBase {
 public:
  ~ICoreModuleBase() override = default;
};

}  // namespace Velmarin
