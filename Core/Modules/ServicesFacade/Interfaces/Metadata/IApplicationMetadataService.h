#pragma once
// Application metadata: the store identifier and the legal pages.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. No failure mark.

#include <string>

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::Metadata {

class IApplicationMetadataService : public virtual ICoreService {
 public:
  ~IApplicationMetadataService() override = default;

  virtual std::string StoreApplicationIdentifier() const = 0;
  virtual std::string GetPrivacyPolicyUrl() const = 0;
  virtual std::string GetPrivacyPolicyUrl(bool shouldGetMobileView) const = 0;
  virtual std::string GetTermsOfServiceUrl() const = 0;
  virtual std::string GetTermsOfServiceUrl(bool shouldGetMobileView) const = 0;
};

}  // namespace Velmarin::Metadata
