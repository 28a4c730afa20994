#pragma once
// The node "core_applicationMetadata": the legal pages, by device language.
//
//   "core_applicationMetadata": {
//     "termsOfServiceUrl": "https://...", "privacyPolicyUrl": "https://...",
//     "localizedUrls": [ {"isoLanguageCode": "de", "privacyPolicyUrl": "...", "termsOfServiceUrl": "..."} ] }
//
// The tooling's fields (`companyIndex`, `useCustomUrls`, `advertisingAttributionReportEndpoint`,
// `appStoreId`) are never part of the configuration resource and keep their defaults at run
// time. `UpgradeVersion()` replaces a retired attribution report endpoint by the current one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/JsonSerializer/DontSerializeToJsonAttribute.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Metadata {

class LocalizedPrivacyPolicyUrls : public System::Object {
 public:
  std::string isoLanguageCode;
  std::string privacyPolicyUrl;
  std::string termsOfServiceUrl;

  static void VisitFields(System::FieldList<LocalizedPrivacyPolicyUrls>& f) {
    f.Public("isoLanguageCode", &LocalizedPrivacyPolicyUrls::isoLanguageCode);
    f.Public("privacyPolicyUrl", &LocalizedPrivacyPolicyUrls::privacyPolicyUrl);
    f.Public("termsOfServiceUrl", &LocalizedPrivacyPolicyUrls::termsOfServiceUrl);
  }
};

class ApplicationMetadataConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "core_applicationMetadata";
  static constexpr const char* DefaultAttributionReportEndpoint = "https://attribution-reports.tarnvik.com/v2/postback";
  static constexpr const char* RetiredAttributionReportEndpoints[] = {"https://skan.tarnvik.com/postback",
                                                                      "https://attribution.tarnvik.com/report"};

  std::string Key() const override { return std::string(ConfigKey); }

  // True when a retired endpoint was replaced.
  bool UpgradeVersion();

  std::int32_t companyIndex = 0;
  bool useCustomUrls = false;
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
  std::string advertisingAttributionReportEndpoint = DefaultAttributionReportEndpoint;
  std::optional<std::string> appStoreId;

  static void VisitFields(System::FieldList<ApplicationMetadataConfigNode>& f) {
    using Serialization::Json::DontSerializeToJsonAttribute;
    f.Public("companyIndex", &ApplicationMetadataConfigNode::companyIndex).With<DontSerializeToJsonAttribute>();
    f.Public("useCustomUrls", &ApplicationMetadataConfigNode::useCustomUrls).With<DontSerializeToJsonAttribute>();
    f.Public("termsOfServiceUrl", &ApplicationMetadataConfigNode::termsOfServiceUrl);
    f.Public("privacyPolicyUrl", &ApplicationMetadataConfigNode::privacyPolicyUrl);
    f.Public("localizedUrls", &ApplicationMetadataConfigNode::localizedUrls);
    f.Public("advertisingAttributionReportEndpoint", &ApplicationMetadataConfigNode::advertisingAttributionReportEndpoint)
        .With<DontSerializeToJsonAttribute>();
    f.Public("appStoreId", &ApplicationMetadataConfigNode::appStoreId).With<DontSerializeToJsonAttribute>();
  }
};

}  // namespace Velmarin::Metadata
