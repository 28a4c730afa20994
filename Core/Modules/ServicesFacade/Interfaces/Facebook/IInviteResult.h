/*
 * Extends the common Facebook result with a request id that may be absent and a list of
 * recipients, alongside the inherited error and cancellation state.
 */
#pragma once
// The answer of an invite.

#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IResult.h"

namespace Velmarin::Facebook {

class IInviteResult : public virtual IResult {
 public:
  ~IInviteResult() override = default;

  virtual std::optional<std::string> RequestId() const = 0;
  virtual std::vector<std::string> Recipients() const = 0;
};

}  // namespace Velmarin::Facebook
