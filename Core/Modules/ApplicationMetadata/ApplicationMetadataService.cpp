/*
 * Reads the legal-page node once at start and answers link requests from it. The public getters
 * all end in ChooseLink, which gets a pointer to the row field wanted and the matching default
 * link. The device language is asked anew at each request, so a later culture change shows in the
 * next link, while the node stays the one Initialize found.
 */
#include "Core/Modules/ApplicationMetadata/ApplicationMetadataService.h"

#include <algorithm>

#include "Core/Modules/Foundation/Utility/TextUtility.h"

#include "Core/Modules/ApplicationMetadata/SystemLocaleProvider.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Application.h"

namespace Velmarin::Metadata {

namespace {

std::string Lower(std::string_view text) {
  // Invariant rules keep the match independent of the device language: Turkish casing would turn
  // the "I" of "ID" into a dotless i, and it would no longer equal "id".
  return Utility::TextUtility::ToCase(text, Utility::TextCaseFormat::LowerCase,
                                      System::Globalization::CultureInfo::InvariantCulture());
}

}  // namespace

bool ApplicationMetadataConfigNode::UpgradeVersion() {
  for (const char* retired : RetiredAttributionReportEndpoints) {
    // Only an exact match counts. The default is not in the retired list, so a second run returns
    // false.
    if (advertisingAttributionReportEndpoint == retired) {
      advertisingAttributionReportEndpoint = DefaultAttributionReportEndpoint;
      return true;
    }
  }
  return false;
}

void ApplicationMetadataService::Initialize() {
  applicationIdentifier = ::Engine::Application::Identifier();
  const auto& config = Core::Config();
  if (config) configNode = config->GetDeserializedPropertyTree<ApplicationMetadataConfigNode>(ApplicationMetadataConfigNode::ConfigKey);
  // Without a configuration or node, a default node stands in, and its links are empty strings.
  if (!configNode) configNode = std::make_shared<ApplicationMetadataConfigNode>();
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl(bool shouldGetMobileView) const {
  return ChooseLink(&LocalizedPrivacyPolicyUrls::privacyPolicyUrl, configNode ? configNode->privacyPolicyUrl : std::string(),
                    shouldGetMobileView);
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl(bool shouldGetMobileView) const {
  return ChooseLink(&LocalizedPrivacyPolicyUrls::termsOfServiceUrl,
                    configNode ? configNode->termsOfServiceUrl : std::string(), shouldGetMobileView);
}

std::string ApplicationMetadataService::ChooseLink(std::string LocalizedPrivacyPolicyUrls::*rowLink,
                                                   const std::string& defaultLink, bool mobile) const {
  std::string link = defaultLink;
  if (configNode && !configNode->localizedUrls.empty()) {
    const std::string language = Lower(SystemLocaleProvider::CultureInfo().TwoLetterLanguageName());
    // With language "de" and rows "en", "DE", "de", the second row wins; later duplicates are
    // never reached.
    const auto row = std::find_if(configNode->localizedUrls.begin(), configNode->localizedUrls.end(),
                                  [&](const LocalizedPrivacyPolicyUrls& r) { return Lower(r.isoLanguageCode) == language; });
    if (row != configNode->localizedUrls.end()) link = (*row).*rowLink;
  }
  if (mobile) link += link.find('?') == std::string::npos ? "?layout=mobile" : "&layout=mobile";
  return link;
}

}  // namespace Velmarin::Metadata
