#pragma once
// The application metadata service (IApplicationMetadataService): the application's store
// identifier (the engine's application identifier, on Android the package name) and the
// privacy-policy and terms-of-service links of the node "core_applicationMetadata", chosen by
// the device language.
//
// Link choice: without `localizedUrls` the node's default link; otherwise the first row
// whose `isoLanguageCode` equals the device's two-letter language (ignoring case), and the
// default link when no row matches (a matching row with an empty link gives the empty
// link). The mobile view appends "layout=mobile" as a query: "?layout=mobile", or
// "&layout=mobile" after a link that already has a query.
//
// Declares an empty dependency list; stateless after its start. Main thread only.

#include <memory>
#include <string>

#include "Core/Modules/ApplicationMetadata/ApplicationMetadataConfigNode.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"

namespace Velmarin::Metadata {

class ApplicationMetadataService : public CoreService, public virtual IApplicationMetadataService {
 public:
  std::string StoreApplicationIdentifier() const override { return applicationIdentifier; }
  std::string GetPrivacyPolicyUrl() const override { return GetPrivacyPolicyUrl(false); }
  std::string GetPrivacyPolicyUrl(bool shouldGetMobileView) const override;
  std::string GetTermsOfServiceUrl() const override { return GetTermsOfServiceUrl(false); }
  std::string GetTermsOfServiceUrl(bool shouldGetMobileView) const override;

 protected:
  void Initialize() override;
  void Deinitialize() override {}

 private:
  std::string ChooseLink(std::string LocalizedPrivacyPolicyUrls::*rowLink, const std::string& defaultLink,
                         bool mobile) const;

  std::shared_ptr<ApplicationMetadataConfigNode> configNode;
  std::string applicationIdentifier;
};

}  // namespace Velmarin::Metadata
