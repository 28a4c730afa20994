#pragma once
// A started core with the consent, consent-platform and advertising-identifier modules, the
// simulated Java classes they call, and scripted consent views ("Velmarin.Tests.Consent.ViewA"
// to "ViewC") whose supported kinds and answers a test sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Consent/ConsentService.h"
#include "Core/Modules/Consent/IConsentView.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Android/JavaThread.h"
#include "Platform/Runtime/Format.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::Consent {

using Privacy::ConsentStatus;
using Privacy::ConsentType;
using Privacy::ConsentViewResult;

struct ViewScript {
  ConsentType supported = ConsentType::All;
  std::vector<Privacy::Consent> consents;
  std::optional<std::string> error;
  bool throws = false;
};

// The script of view "A", "B" or "C".
ViewScript& Script(char view);
// The views shown so far ("A", "B:management", ...), in order.
std::vector<std::string>& Shows();

// One row of the node "consent".
struct Row {
  int consentType = 0;
  std::string view;  // "A", "B", "C", a full type name, or empty
  bool automatic = false;
};
std::string ConsentNode(const std::vector<Row>& rows);
// The advertising-identifier and consent-platform rows of the shipped configuration.
std::string ShippedConsentNode();

class ConsentTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Configures the node(s), starts the core and returns the consent service.
  std::shared_ptr<Privacy::ConsentService> Start(const std::string& nodes);
  // Lets the Java thread deliver and the dispatcher run until nothing is left.
  static void Settle();
  static void Pump();

  // Records the consent service's events: "status Legal 42v Granted", "changed Legal", "failed text".
  void Record(Privacy::IConsentService& consent);
  std::vector<std::string> events;
};

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Awaits a task that completes on the main thread by pumping; fails the test when it does not.
template <class T>
T Await(const System::Threading::Tasks::Task<T>& task) {
  for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
    Android::JavaThread::WaitIdle();
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
  }
  EXPECT_TRUE(task.IsCompleted());
  return task.GetResult();
}

}  // namespace Velmarin::Tests::Consent
