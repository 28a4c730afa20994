#pragma once
// Obsolete: the former node of the services facade; the node is `ServicesFacadeConfigNode`
// ("servicesFacade"). Kept empty so that data naming it still resolves to a type.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Config {

class ModulesFacadeConfig : public virtual System::Object {
 public:
  ModulesFacadeConfig() = default;
  ~ModulesFacadeConfig() override = default;
};

}  // namespace Velmarin::Config
