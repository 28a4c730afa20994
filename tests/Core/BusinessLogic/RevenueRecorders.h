/*
 * Stands in for the revenue sinks and remote configuration by turning their logging calls into
 * text lines that a test reads back. The recorders keep almost nothing themselves: the journal,
 * the last parameters, the attribution answers and the pending fetch are function-local statics,
 * reached through free functions by recorder and test alike. A test registers the classes, sets
 * the attribution state before the code under test asks for it, and compares the journal
 * afterwards. That state outlives the recorder objects, so ResetRecorders has to run between tests
 * or the lines of one test show up in the next.
 */
#pragma once
// Recording doubles of the three revenue sinks (analytics, attribution, social network) and of
// remote configuration, for the business-logic tests. Every call lands in one journal, in order:
//   "fa ad_impression", "fa-once ad_revenue_over_0_1", "fa-prop ad_network=organic",
//   "af ad_revenue_over_0_3", "af-revenue simnet 0 0.25 USD ad_unit=rewarded", "fb ad_revenue_0_10_usd".

#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IFacebookService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Platform/Runtime/Format.h"
#include "tests/Core/ServicesFacade/AttributionServiceStub.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::Revenue {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using BoxedPairs = std::vector<std::pair<std::string, System::Boxed>>;

// V cannot be deduced from a bare braced list: pass a Pairs or BoxedPairs value, or name the type,
// as in MapOf<std::string>({...}).
template <class V>
OrderedMap<V> MapOf(const std::vector<std::pair<std::string, V>>& pairs) {
  OrderedMap<V> map;
  for (const auto& [key, value] : pairs) map.Set(key, value);
  return map;
}

inline std::vector<std::string>& Journal() {
  // An inline function has one static for the whole program, so every source file that includes
  // this header sees the same journal.
  static std::vector<std::string> journal;
  return journal;
}

// The parameters of the last analytics event sent with parameters.
inline OrderedMap<System::Boxed>& LastParameters() {
  static OrderedMap<System::Boxed> parameters;
  return parameters;
}

class AnalyticsRecorder : public TestService<Firebase::IFirebaseService> {
 public:
  void LogEvent(const std::string& name) override { Journal().push_back("fa " + name); }
  void LogEvent(const std::string& name, const OrderedMap<System::Boxed>& parameters) override {
    // Both overloads write the same line, so the journal does not tell whether parameters came
    // along; LastParameters() has to be checked for that.
    Journal().push_back("fa " + name);
    // The map is replaced, not merged. An event logged without parameters leaves it alone, so it
    // can belong to an earlier event than the last journal line.
    LastParameters() = parameters;
  }
  // Nothing is filtered here: two calls with the same name give two lines. The prefix only shows
  // which method the caller chose.
  void LogEventOnce(const std::string& name) override { Journal().push_back("fa-once " + name); }
  void SetConsent(bool) override {}
  void SetUserId(const std::string&) override {}
  void SetUserPropertyString(const std::string& name, const std::string& value) override {
    Journal().push_back("fa-prop " + name + "=" + value);
  }
  std::string AppInstanceId() const override { return {}; }
  void SetAppInstanceId(const std::string&) override {}
};

// What the attribution recorder answers. It is read again at each query, so a test can change the
// status midway and the next query sees it.
struct AttributionState {
  Attribution::ConversionStatus status = Attribution::ConversionStatus::Unspecified;
  OrderedMap<System::Boxed> data;
};
inline AttributionState& Attributed() {
  static AttributionState state;
  return state;
}

class AttributionRecorder : public AttributionServiceStub<TestService<Attribution::IAttributionService>> {
 public:
  // Reports a started provider from the outset, so code that waits for the start goes on without
  // StartAttributionProvider having to do anything.
  bool IsAttributionProviderStarted() const override { return true; }
  std::string UniqueDeviceId() const override { return "device"; }
  void StartAttributionProvider() override {}
  Attribution::ConversionStatus ConversionDataStatus() const override { return Attributed().status; }
  OrderedMap<System::Boxed> ConversionData() const override { return Attributed().data; }
  using AttributionServiceStub::SendEvent;
  // The using-declaration above keeps the stub's other SendEvent overloads visible; without it
  // this override would hide them by name.
  void SendEvent(const std::string& name) override { Journal().push_back("af " + name); }
  void LogAdRevenue(const std::string& network, Attribution::AdRevenueMediation mediation, double revenue,
                    const std::string& currency, const OrderedMap<std::string>& parameters) override {
    // The mediation is written as its integer value. Parameters follow in the map's own order, so
    // a=1 and b=2 add " a=1 b=2", and a test that compares the whole line depends on that order.
    std::string line = System::Format("af-revenue {0} {1} {2} {3}", network, static_cast<int>(mediation), revenue, currency);
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    Journal().push_back(line);
  }
};

class SocialRecorder : public TestService<Facebook::IFacebookService> {
 public:
  // The accessors must return a reference to a living event, so all three share one that this
  // class does not raise.
  System::Event<>& SdkInitialized() override { return none_; }
  System::Event<>& ViewWillShow() override { return none_; }
  System::Event<>& ViewClosed() override { return none_; }
  bool IsSdkInitialized() const override { return true; }
  bool IsLoggedIn() const override { return false; }
  void InitializeSdk() override {}
  // The callbacks of the login, graph, share and invite calls are dropped, so code that waits for
  // one of these answers gets none.
  void FacebookLogin(const std::vector<std::string>&, LoginCallback) override {}
  void FacebookLogin(const std::vector<std::string>&, bool, LoginCallback) override {}
  void FacebookLogout() override {}
  void LogEvent(const std::string& name) override { Journal().push_back("fb " + name); }
  // The value and the parameters are not recorded; the line equals that of the plain overload.
  void LogEvent(const std::string& name, std::optional<float>, const OrderedMap<System::Boxed>&) override {
    Journal().push_back("fb " + name);
  }
  void LogPurchase(float, const std::string&) override {}
  void LogPurchase(float, const std::string&, const OrderedMap<System::Boxed>&) override {}
  void LogLevelEvent(std::int32_t) override {}
  void LogCompletedTutorial(const std::string&, bool) override {}
  void LogSpentCreditsEvent(const std::string&, const std::string&, float) override {}
  void GraphApiCall(const std::string&, Facebook::HttpMethod, GraphApiCallback) override {}
  void GraphApiCall(const std::string&, Facebook::HttpMethod, const ::Engine::WWWForm&, GraphApiCallback) override {}
  void GraphApiCall(const std::string&, Facebook::HttpMethod, const OrderedMap<std::string>&, GraphApiCallback) override {}
  void ShareLink(const std::string&, ShareCallback) override {}
  void Invite(const std::string&, InviteCallback) override {}

 private:
  System::Event<> none_;
};

// Remote configuration whose fetch the test answers.
struct RemoteState {
  // Both callbacks are empty until a fetch stores them. The test answers by calling one of them
  // itself.
  std::function<void(const OrderedMap<std::string>&)> success;
  std::function<void()> failure;
  // Counts the fetches that bring callbacks; the overload without arguments is not counted.
  int fetches = 0;
};
inline RemoteState& Remote() {
  static RemoteState state;
  return state;
}

class RemoteRecorder : public TestService<Firebase::IFirebaseRemoteConfigService> {
 public:
  // The recorder constructed last, or null when that one is gone, so a test can reach an object it
  // did not create itself.
  static RemoteRecorder* Instance;
  RemoteRecorder() { Instance = this; }
  ~RemoteRecorder() override {
    // With recorders A and then B alive, destroying A must leave the pointer to B in place.
    if (Instance == this) Instance = nullptr;
  }
  System::Event<>& FirebaseRemoteConfigInitializedSuccessful() override { return initialized_; }
  System::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() override { return loaded_; }
  System::Event<>& RemoteConfigLoadingFailed() override { return initialized_; }
  System::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() override { return updated_; }
  bool IsRemoteConfigInitialized() const override { return true; }
  bool IsRemoteConfigLoaded() const override { return false; }
  // A stored success callback counts as a running fetch. Calling it does not clear it, so this
  // stays true until the test empties Remote().success or resets the recorders.
  bool IsFetching() const override { return static_cast<bool>(Remote().success); }
  RemoteValues RemoteConfig() const override { return {}; }
  void FetchRemoteConfig() override {}
  void FetchRemoteConfig(std::function<void(const RemoteValues&)> success, std::function<void()> failure) override {
    ++Remote().fetches;
    // A second fetch replaces the callbacks of the first, which can then no longer be answered.
    Remote().success = std::move(success);
    Remote().failure = std::move(failure);
  }
  System::Threading::Tasks::Task<RemoteValues> FetchRemoteConfigAsync() override {
    throw System::InvalidOperationException("not used");
  }

 private:
  System::Event<> initialized_;
  System::Event<const RemoteValues&> loaded_;
  System::Event<const RemoteValues&, const std::vector<std::string>&> updated_;
};
// Being inline, the definition can sit in a header that several source files include.
inline RemoteRecorder* RemoteRecorder::Instance = nullptr;

inline void RegisterRecorders(System::TypeRegistrar& r) {
  r.Class<AnalyticsRecorder>("Velmarin.Tests.Revenue.AnalyticsRecorder").Base<CoreService>().Implements<Firebase::IFirebaseService>();
  r.Class<AttributionRecorder>("Velmarin.Tests.Revenue.AttributionRecorder")
      .Base<CoreService>()
      .Implements<Attribution::IAttributionService>();
  r.Class<SocialRecorder>("Velmarin.Tests.Revenue.SocialRecorder").Base<CoreService>().Implements<Facebook::IFacebookService>();
  r.Class<RemoteRecorder>("Velmarin.Tests.Revenue.RemoteRecorder")
      .Base<CoreService>()
      .Implements<Firebase::IFirebaseRemoteConfigService>();
}

inline void ResetRecorders() {
  // Assigning empty values also releases the stored fetch callbacks with whatever they captured,
  // and sets the fetch count to zero. RemoteRecorder::Instance is left alone because it follows
  // the lifetime of the object.
  Journal().clear();
  LastParameters() = {};
  Attributed() = {};
  Remote() = {};
}

}  // namespace Velmarin::Tests::Revenue
