/*
 * Builds the surroundings of a consent test: configuration text, a started core with its modules,
 * simulated Java classes and views that answer from scripts. Scripts have to be filled before
 * Start, because automatic rows show their views while the core comes up. Every show adds to one
 * shared list, and Record turns the service's events into text to compare. Scripts and shows live
 * in function statics common to all tests, so SetUp empties both.
 */
#include "tests/Core/Consent/ConsentTestSupport.h"

#include <map>

#include "Core/Extras/AdvertisingId/AdvertisingIdTypes.h"
#include "Core/Extras/Usercentrics/UsercentricsTypes.h"
#include "Core/Modules/Consent/ConsentTypes.h"
#include "Platform/Android/Java/CoreUsercentrics.h"
#include "Platform/Android/Java/GoogleAdvertisingId.h"
#include "Platform/Android/Java/PlatformServicesClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Tests::Consent {

namespace {

// The letter is a template argument, so each view is a type of its own that can be registered
// under its own name. The script is looked up on each call, not copied on creation.
template <char Id>
class ScriptedView : public virtual Privacy::IConsentView {
 public:
  ConsentType SupportedConsentTypes() const override { return Script(Id).supported; }
  System::Threading::Tasks::Task<ConsentViewResult> Show() override { return Answer(""); }
  System::Threading::Tasks::Task<ConsentViewResult> ShowLegalConsentManagement() override { return Answer(":management"); }

 private:
  // This is a coroutine, so the exception below ends up in the returned task. The show is noted
  // first, which means that a throwing view counts as shown.
  static System::Threading::Tasks::Task<ConsentViewResult> Answer(const char* what) {
    Shows().push_back(std::string(1, Id) + what);
    const ViewScript& script = Script(Id);
    if (script.throws) throw System::InvalidOperationException("view broke");
    co_return ConsentViewResult(script.consents, script.error, std::nullopt);
  }
};

void RegisterViews(System::TypeRegistrar& r) {
  r.Class<ScriptedView<'A'>>("Velmarin.Tests.Consent.ViewA").Implements<Privacy::IConsentView>();
  r.Class<ScriptedView<'B'>>("Velmarin.Tests.Consent.ViewB").Implements<Privacy::IConsentView>();
  r.Class<ScriptedView<'C'>>("Velmarin.Tests.Consent.ViewC").Implements<Privacy::IConsentView>();
}

std::map<char, ViewScript>& Scripts() {
  static std::map<char, ViewScript> scripts;
  return scripts;
}

// A single letter such as "A" becomes "Velmarin.Tests.Consent.ViewA"; a full type name or an empty
// one passes unchanged.
std::string ViewTypeName(const std::string& view) {
  if (view.size() == 1) return "Velmarin.Tests.Consent.View" + view;
  return view;
}

}  // namespace

// The first use of a letter creates its script with the defaults: all kinds supported, no
// consents, no error.
ViewScript& Script(char view) { return Scripts()[view]; }

std::vector<std::string>& Shows() {
  static std::vector<std::string> shows;
  return shows;
}

// Returns a named member without outer braces, so a caller can add another node after a comma.
std::string ConsentNode(const std::vector<Row>& rows) {
  std::string json = R"("consent":{"consentTypeViewConfigurations":[)";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) json += ",";
    json += System::Format(R"({{"consentType":{0},"consentViewTypeName":"{1}","askForConsentAutomatically":{2}}})",
                           rows[i].consentType, ViewTypeName(rows[i].view), rows[i].automatic ? "true" : "false");
  }
  return json + "]}";
}

std::string ShippedConsentNode() {
  return ConsentNode({{1, "Velmarin.Privacy.Usercentrics.UsercentricsConsentView", true},
                      {2, "Velmarin.AdvertisingId.AdvertisingIdentifierConsentView", true}});
}

void ConsentTest::SetUp() {
  CoreTest::SetUp();
  Scripts().clear();
  Shows().clear();
  Android::Java::RegisterPlatformServicesClasses(Android::JavaClassRegistry::Instance());
  Android::Java::CoreUsercentrics::Reset();
  Android::Java::GoogleAdvertisingId::Reset();
  UseModules({{Privacy::ModuleName, &Privacy::RegisterTypes},
              {Privacy::Usercentrics::ModuleName, &Privacy::Usercentrics::RegisterTypes},
              {AdvertisingId::ModuleName, &AdvertisingId::RegisterTypes},
              {"Velmarin.Tests.Consent", &RegisterViews}});
}

void ConsentTest::TearDown() {
  // Work still queued on the Java thread has to finish before the core and the simulated classes
  // are taken down.
  Android::JavaThread::WaitIdle();
  CoreTest::TearDown();
  Android::Java::CoreUsercentrics::Reset();
  Android::Java::GoogleAdvertisingId::Reset();
}

std::shared_ptr<Privacy::ConsentService> ConsentTest::Start(const std::string& nodes) {
  UseConfig(Velmarin::Testing::ConfigWithNodes(nodes));
  Velmarin::Testing::StartCoreOrFail();
  // The cast gives null when the service is missing or of another class, so tests can assert on
  // the result.
  return std::dynamic_pointer_cast<Privacy::ConsentService>(Core::GetService<Privacy::IConsentService>());
}

void ConsentTest::Pump() { Utility::ThreadUtility::InvokeAwaitingCallbacks(); }

void ConsentTest::Settle() {
  // An answer may lead to the next request, as from the consent platform to the reader, so one
  // round of waiting and pumping is not enough.
  for (int i = 0; i < 10; ++i) {
    Android::JavaThread::WaitIdle();
    Pump();
  }
}

// Handlers are added on every call, so recording the same service twice doubles the events unless
// the old handlers are cleared. A consent without a service id is written as "-".
void ConsentTest::Record(Privacy::IConsentService& consent) {
  consent.ConsentStatusChanged().Add([this](ConsentType type, const std::optional<std::string>& id, ConsentStatus status) {
    events.push_back(System::Format("status {0} {1} {2}", type, id.value_or("-"), status));
  });
  consent.ConsentChanged().Add([this](ConsentType type) { events.push_back(System::Format("changed {0}", type)); });
  consent.AskForConsentFailed().Add([this](const std::string& error) { events.push_back("failed " + error); });
}

}  // namespace Velmarin::Tests::Consent
