#pragma once
// What the platform tells about the advertising identifier: whether it is supported, the id,
// the user's consent to its use and the error of a failed query. A new record is not
// supported, has no id and no error, and its consent status is Unknown.
//
// Naming: the property `ConsentStatus` has the name of the enumeration it gives; inside this
// class the enumeration is written `Privacy::ConsentStatus`.

#include <optional>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentStatus.h"

namespace Velmarin::AdvertisingId {

class AdvertisingIdInfo {
 public:
  AdvertisingIdInfo() = default;

  bool IsSupported() const { return isSupported_; }
  void SetIsSupported(bool value) { isSupported_ = value; }
  const std::optional<std::string>& Id() const { return id_; }
  void SetId(std::optional<std::string> value) { id_ = std::move(value); }
  Privacy::ConsentStatus ConsentStatus() const { return consentStatus_; }
  void SetConsentStatus(Privacy::ConsentStatus value) { consentStatus_ = value; }
  const std::optional<std::string>& ErrorMessage() const { return errorMessage_; }
  void SetErrorMessage(std::optional<std::string> value) { errorMessage_ = std::move(value); }

 private:
  bool isSupported_ = false;
  std::optional<std::string> id_;
  Privacy::ConsentStatus consentStatus_ = Privacy::ConsentStatus::Unknown;
  std::optional<std::string> errorMessage_;
};

}  // namespace Velmarin::AdvertisingId
