#pragma once
// A started core for the analytics, crash-reporting and remote-configuration modules: their
// types, the simulated Java library (Platform/Android/Java/FirebaseClasses.h) and a consent
// double whose statuses the test sets (`ConsentStatuses()`) and whose change event it raises
// (`RaiseConsentChanged`).
//
// `RunUntil(done)` lets the simulated device work (the Java thread, the thread pool, frames
// and the main-thread queue) until `done()` holds; it gives up after many rounds, so a test
// of something that never happens fails instead of hanging.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Platform/Android/Java/FirebaseClasses.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::FirebaseTesting {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

std::map<std::string, ConsentStatus>& ConsentStatuses();

// The module "Velmarin.Tests.Firebase": the consent double.
void RegisterConsentDouble(System::TypeRegistrar& r);

class ConsentDouble : public TestService<Privacy::IConsentService> {
 public:
  System::Event<ConsentType>& ConsentChanged() override { return consentChanged_; }
  System::Event<ConsentType, std::optional<std::string>, ConsentStatus>& ConsentStatusChanged() override { return statusChanged_; }
  System::Event<std::string>& AskForConsentFailed() override { return askFailed_; }
  std::vector<Privacy::Consent> GetConsents(ConsentType) const override { return {}; }
  ConsentStatus GetConsentStatus(const std::string& serviceId) const override;
  bool DidAskForConsent(ConsentType) const override { return false; }
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> AskForConsentAsync(ConsentType) override { return views_.GetTask(); }
  System::Threading::Tasks::Task<Privacy::ConsentViewResult> OpenConsentManagementAsync() override { return views_.GetTask(); }

 private:
  System::Threading::Tasks::TaskCompletionSource<Privacy::ConsentViewResult> views_;
  System::Event<ConsentType> consentChanged_;
  System::Event<ConsentType, std::optional<std::string>, ConsentStatus> statusChanged_;
  System::Event<std::string> askFailed_;
};

class FirebaseTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The modules of the three services and (unless `withConsent` is false) the consent double.
  void UseFirebaseModules(bool withConsent = true);
  // Starts the core with these nodes (JSON members) besides the default ones.
  bool StartCore(const std::string& nodes = "");

  static std::shared_ptr<ConsentDouble> Consent();
  static void RaiseConsentChanged(ConsentType type);
  // Analytics / crash-report calls as "name(arg,arg)".
  static std::vector<std::string> AnalyticsCalls();
  static std::vector<std::string> CrashlyticsCalls();
  static bool RunUntil(const std::function<bool()>& done, int rounds = 4000);
  static void RunFrames(int frames);
};

}  // namespace Velmarin::Tests::FirebaseTesting
