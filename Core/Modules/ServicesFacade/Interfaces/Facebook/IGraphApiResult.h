#pragma once
// The answer of a graph call: a list of values and, for picture queries, a texture (an engine
// object, held weakly).

#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IResult.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Facebook {

class IGraphApiResult : public virtual IResult {
 public:
  ~IGraphApiResult() override = default;

  virtual std::vector<System::Boxed> ResultList() const = 0;
  virtual ::Engine::ObjectRef Texture() const = 0;
};

}  // namespace Velmarin::Facebook
