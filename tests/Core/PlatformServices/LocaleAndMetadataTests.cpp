// The device locale read at load time and the application metadata service's links, over
// the simulated java.util.Locale and a started core.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Core/Modules/ApplicationMetadata/ApplicationMetadataService.h"
#include "Core/Modules/ApplicationMetadata/ApplicationMetadataTypes.h"
#include "Core/Modules/ApplicationMetadata/SystemLocaleProvider.h"
#include "Platform/Android/Java/JavaLocale.h"
#include "Platform/Android/Java/PlatformServicesClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/LoadHooks.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::PlatformServices {
namespace {

using Android::Java::JavaLocale;
using System::Globalization::CultureInfo;

class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The simulated Java classes have to be in the registry before the provider asks for the
    // device locale.
    Android::Java::RegisterPlatformServicesClasses(Android::JavaClassRegistry::Instance());
    SystemLocaleProvider::ResetForTests();
    // The current culture is shared by the process and serves as the provider's fallback, so each
    // test starts from the invariant one and leaves it behind.
    CultureInfo::SetCurrentCulture(CultureInfo::InvariantCulture());
  }
  void TearDown() override {
    JavaLocale::Reset();
    SystemLocaleProvider::ResetForTests();
    CultureInfo::SetCurrentCulture(CultureInfo::InvariantCulture());
    ::Engine::LoadHooks::Clear();
  }
};

struct LocaleCase {
  const char* name;
  // No value stands for a device without a default locale. That differs from a locale with an
  // empty country.
  std::optional<JavaLocale::Value> device;
  // The culture in force before the device is read, which is what the fallbacks draw on.
  const char* runtimeCulture;
  const char* culture;
  const char* region;
};

TEST_F(LocaleTest, TheDeviceLocaleGivesCultureAndRegionWithFallbacks) {
  // Culture and region fall back separately. For "de" with the unknown country "ZZ" the culture is
  // "de" alone, while the region comes from the runtime culture "fr-CA" and is "CA". Without a
  // country and with the invariant culture the region ends up as "US". With no locale at all, both
  // come from "it-CH".
  const LocaleCase cases[] = {
      {"language and country", JavaLocale::Value{"pt", "BR"}, "", "pt-BR", "BR"},
      {"no country", JavaLocale::Value{"en", ""}, "", "en", "US"},
      {"unknown country", JavaLocale::Value{"de", "ZZ"}, "fr-CA", "de", "CA"},
      {"no default locale", std::nullopt, "it-CH", "it-CH", "CH"},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    SystemLocaleProvider::ResetForTests();
    // Must come before Initialize, which reads the device and settles the fallbacks in the same
    // call.
    CultureInfo::SetCurrentCulture(CultureInfo(c.runtimeCulture));
    JavaLocale::SetDefault(c.device);
    SystemLocaleProvider::Initialize();
    EXPECT_EQ(SystemLocaleProvider::CultureInfo().Name(), c.culture);
    EXPECT_EQ(SystemLocaleProvider::RegionInfo().Name(), c.region);
  }
}

TEST_F(LocaleTest, AnUnknownLanguageKeepsTheCultureAndFailsTheLoadHook) {
  // A value that differs from the invariant culture, so that "kept" can be told from "reset to the
  // default".
  SystemLocaleProvider::SetCultureInfo(CultureInfo("en-GB"));
  JavaLocale::SetDefault(JavaLocale::Value{"xx", "BR"});
  Velmarin::Testing::LogCapture log;
  ::Engine::LoadHooks::Clear();
  // The read is started through the load hook here and not by a direct call. The failure then ends
  // up in the log and does not leave Run as an exception.
  SystemLocaleProvider::RegisterLoadHook();
  ASSERT_EQ(::Engine::LoadHooks::Names(::Engine::LoadPhase::SubsystemRegistration),
            std::vector<std::string>{SystemLocaleProvider::LoadHookName});
  ::Engine::LoadHooks::Run(::Engine::LoadPhase::SubsystemRegistration);
  EXPECT_EQ(SystemLocaleProvider::CultureInfo().Name(), "en-GB");
  // The region is found from the country alone: it becomes "BR" although the culture failed. Had
  // it followed the kept culture "en-GB", it would be "GB".
  EXPECT_EQ(SystemLocaleProvider::RegionInfo().Name(), "BR");
  // The message may name the full locale or only the language, so either wording counts, in any of
  // the logged lines.
  bool reported = false;
  for (const std::string& line : log.Messages()) reported = reported || line.find("xx-BR is an invalid culture identifier") != std::string::npos || line.find("xx is an invalid culture identifier") != std::string::npos;
  EXPECT_TRUE(reported);
}

class MetadataTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The modules and the identifier have to be in place before Start, because the service takes
    // its store identifier when the core starts.
    UseModules({{Metadata::ModuleName, &Metadata::RegisterTypes}});
    ::Engine::Application::SetIdentifier("com.example.game");
  }
  void TearDown() override {
    ::Engine::Application::SetIdentifier(::Engine::Application::DefaultIdentifier);
    SystemLocaleProvider::ResetForTests();
    CoreTest::TearDown();
  }
  // Takes the node as a JSON member without outer braces. The configuration is set before the core
  // starts, and the service is asked for only afterwards; callers check the result for null.
  std::shared_ptr<Metadata::IApplicationMetadataService> Start(const std::string& node) {
    UseConfig(Velmarin::Testing::ConfigWithNodes(node));
    Velmarin::Testing::StartCoreOrFail();
    return Core::GetService<Metadata::IApplicationMetadataService>();
  }
};

TEST_F(MetadataTest, LinksFollowTheDeviceLanguage) {
  // Rows are matched by language only and without regard to letter case: "PT" serves "pt-BR", and
  // "de" serves "de-AT". An empty link in a matching row is returned as it is and is not replaced
  // by the default.
  auto metadata = Start(R"("core_applicationMetadata":{"privacyPolicyUrl":"https://p","termsOfServiceUrl":"https://t",
      "localizedUrls":[{"isoLanguageCode":"PT","privacyPolicyUrl":"https://p/pt","termsOfServiceUrl":"https://t/pt"},
                       {"isoLanguageCode":"de","privacyPolicyUrl":"","termsOfServiceUrl":"https://t/de?v=2"}]})");
  ASSERT_TRUE(metadata);
  EXPECT_EQ(metadata->StoreApplicationIdentifier(), "com.example.game");
  struct LinkCase {
    const char* culture;
    bool mobile;
    const char* privacy;
    const char* terms;
  };
  const LinkCase cases[] = {
      {"pt-BR", false, "https://p/pt", "https://t/pt"},
      {"pt-BR", true, "https://p/pt?layout=mobile", "https://t/pt?layout=mobile"},
      {"de", false, "", "https://t/de?v=2"},
      // A link that has a query already takes the mobile view as one more parameter.
      {"de-AT", true, "?layout=mobile", "https://t/de?v=2&layout=mobile"},
      {"fr-FR", false, "https://p", "https://t"},
      {"", false, "https://p", "https://t"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + (c.mobile ? " mobile" : ""));
    // The culture changes between rows without a restart of the core, so the service has to look
    // at it on each call.
    SystemLocaleProvider::SetCultureInfo(CultureInfo(c.culture));
    EXPECT_EQ(metadata->GetPrivacyPolicyUrl(c.mobile), c.privacy);
    EXPECT_EQ(metadata->GetTermsOfServiceUrl(c.mobile), c.terms);
    // The call without an argument has to equal the desktop form, so it is compared only in the
    // rows that are not mobile.
    if (!c.mobile) {
      EXPECT_EQ(metadata->GetPrivacyPolicyUrl(), c.privacy);
      EXPECT_EQ(metadata->GetTermsOfServiceUrl(), c.terms);
    }
  }
}

TEST_F(MetadataTest, WithoutLocalizedRowsTheDefaultsServeEveryLanguage) {
  auto metadata = Start(R"("core_applicationMetadata":{"privacyPolicyUrl":"https://p","termsOfServiceUrl":"https://t",
      "advertisingAttributionReportEndpoint":"https://configured","companyIndex":4})");
  SystemLocaleProvider::SetCultureInfo(CultureInfo("de-DE"));
  EXPECT_EQ(metadata->GetTermsOfServiceUrl(true), "https://t?layout=mobile");
  EXPECT_EQ(metadata->GetPrivacyPolicyUrl(false), "https://p");
  // The tooling's fields are never read from the configuration.
  const auto node = Core::Config()->GetDeserializedPropertyTree<Metadata::ApplicationMetadataConfigNode>("core_applicationMetadata");
  // The configuration above gives both fields other values, an endpoint and the number 4. Finding
  // the defaults here shows that the entries were passed over, not that they were absent.
  EXPECT_EQ(node->advertisingAttributionReportEndpoint, Metadata::ApplicationMetadataConfigNode::DefaultAttributionReportEndpoint);
  EXPECT_EQ(node->companyIndex, 0);
  EXPECT_FALSE(node->appStoreId);
}

TEST(ApplicationMetadataConfigNodeTest, UpgradeReplacesOnlyRetiredEndpoints) {
  using Node = Metadata::ApplicationMetadataConfigNode;
  for (const char* retired : Node::RetiredAttributionReportEndpoints) {
    Node node;
    node.advertisingAttributionReportEndpoint = retired;
    // The return value says whether something was replaced. It is false for the current default
    // and for a custom address, and both stay as they are.
    EXPECT_TRUE(node.UpgradeVersion());
    EXPECT_EQ(node.advertisingAttributionReportEndpoint, Node::DefaultAttributionReportEndpoint);
  }
  Node current;
  EXPECT_FALSE(current.UpgradeVersion());
  Node custom;
  custom.advertisingAttributionReportEndpoint = "https://example.com/own";
  EXPECT_FALSE(custom.UpgradeVersion());
  EXPECT_EQ(custom.advertisingAttributionReportEndpoint, "https://example.com/own");
}

}  // namespace
}  // namespace Velmarin::Tests::PlatformServices
