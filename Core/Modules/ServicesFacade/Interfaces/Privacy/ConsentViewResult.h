#pragma once
// What a consent view reports when it closes: the consents it collected, an error text and
// the errors per consent type. Each part is absent when the view did not give it. Read-only
// once made.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Privacy/Consent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentType.h"

namespace Velmarin::Privacy {

class ConsentViewResult {
 public:
  using ConsentErrorMap = std::map<ConsentType, std::string>;

  // Consents without error and without error map.
  explicit ConsentViewResult(std::vector<Consent> consents) : consents_(std::move(consents)) {}
  ConsentViewResult(std::vector<Consent> consents, std::optional<std::string> error,
                    std::optional<ConsentErrorMap> consentErrors)
      : error_(std::move(error)), consentErrors_(std::move(consentErrors)), consents_(std::move(consents)) {}
  // An error without consents and without error map.
  explicit ConsentViewResult(std::string error) : error_(std::move(error)) {}

  const std::optional<std::string>& Error() const { return error_; }
  const std::optional<ConsentErrorMap>& ConsentErrors() const { return consentErrors_; }
  const std::optional<std::vector<Consent>>& Consents() const { return consents_; }

 private:
  std::optional<std::string> error_;
  std::optional<ConsentErrorMap> consentErrors_;
  std::optional<std::vector<Consent>> consents_;
};

}  // namespace Velmarin::Privacy
