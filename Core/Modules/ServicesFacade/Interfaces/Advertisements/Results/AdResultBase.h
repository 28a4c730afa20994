#pragma once
// The result object of one show, made with the placement only: not successful, no error, not
// clicked and no provider type until the show fills them in.

#include <optional>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements {

class AdResultBase : public virtual IAdResult {
 public:
  explicit AdResultBase(std::string placement) : placement_(std::move(placement)) {}
  ~AdResultBase() override = default;

  // "Result: WasSuccess: {1} Type: {0} Provider: {2}  " with the result's short class name,
  // the success flag and the provider type's short name ("null" while not set).
  std::string ToString() const override;

  bool WasSuccess() const override { return wasSuccess_; }
  void SetWasSuccess(bool value) override { wasSuccess_ = value; }
  std::optional<std::string> ErrorDescription() const override { return errorDescription_; }
  void SetErrorDescription(std::optional<std::string> value) override { errorDescription_ = std::move(value); }
  std::string Placement() const override { return placement_; }
  void SetPlacement(std::string value) override { placement_ = std::move(value); }
  bool WasClicked() const override { return wasClicked_; }
  void SetWasClicked(bool value) override { wasClicked_ = value; }
  const System::Type* ProviderType() const override { return providerType_; }
  void SetProviderType(const System::Type* value) override { providerType_ = value; }

 protected:
  // The short name of the provider type, or "null" while it is not set.
  std::string ProviderTypeName() const;

 private:
  bool wasSuccess_ = false;
  std::optional<std::string> errorDescription_;
  std::string placement_;
  bool wasClicked_ = false;
  const System::Type* providerType_ = nullptr;
};

}  // namespace Velmarin::Advertisements
