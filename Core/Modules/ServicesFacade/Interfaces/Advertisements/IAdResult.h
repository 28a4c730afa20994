#pragma once
// The outcome of one show, handed to the caller of the show and to the controller's
// listeners. Filled by the provider while the show runs; the controller stamps the type of
// the provider that showed at its end.

#include <optional>
#include <string>

#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements {

class IAdResult : public virtual System::Object {
 public:
  ~IAdResult() override = default;

  virtual bool WasSuccess() const = 0;
  virtual void SetWasSuccess(bool value) = 0;
  // None until a failure is described.
  virtual std::optional<std::string> ErrorDescription() const = 0;
  virtual void SetErrorDescription(std::optional<std::string> value) = 0;
  // "default" stands for no placement.
  virtual std::string Placement() const = 0;
  virtual void SetPlacement(std::string value) = 0;
  virtual bool WasClicked() const = 0;
  virtual void SetWasClicked(bool value) = 0;
  // The runtime type of the provider that produced the result; null while not set.
  virtual const System::Type* ProviderType() const = 0;
  virtual void SetProviderType(const System::Type* value) = 0;
};

}  // namespace Velmarin::Advertisements
