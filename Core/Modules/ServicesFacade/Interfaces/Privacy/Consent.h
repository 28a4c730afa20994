#pragma once
// One consent record: its type, the consent-platform service it is about (absent for a
// consent that concerns no single service) and its status. Read-only once made.

#include <optional>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentStatus.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentType.h"

namespace Velmarin::Privacy {

class Consent {
 public:
  Consent(ConsentType type, std::optional<std::string> serviceIdentifier, ConsentStatus status)
      : type_(type), serviceIdentifier_(std::move(serviceIdentifier)), status_(status) {}
  // A consent without a service identifier.
  Consent(ConsentType type, ConsentStatus status) : type_(type), status_(status) {}

  ConsentType Type() const { return type_; }
  const std::optional<std::string>& ServiceIdentifier() const { return serviceIdentifier_; }
  ConsentStatus Status() const { return status_; }

  bool operator==(const Consent&) const = default;

 private:
  ConsentType type_;
  std::optional<std::string> serviceIdentifier_;
  ConsentStatus status_;
};

}  // namespace Velmarin::Privacy
