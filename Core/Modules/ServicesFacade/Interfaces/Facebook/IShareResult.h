#pragma once
// The answer of a link share.

#include <optional>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IResult.h"

namespace Velmarin::Facebook {

class IShareResult : public virtual IResult {
 public:
  ~IShareResult() override = default;

  virtual std::optional<std::string> PostId() const = 0;
};

}  // namespace Velmarin::Facebook
