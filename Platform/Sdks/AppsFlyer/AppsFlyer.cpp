/*
 * Simulates an install-attribution SDK in one process-wide, mutex-guarded state. Setters only
 * store values, while events, ad revenue and uninstall tokens become JSON lines that wait in a
 * bounded queue until startSDK. The start needs an earlier initSDK; it writes its own line, drains
 * the queue in order and registers a frame hook, which later hands the configured conversion
 * result to the listener's component. Written lines go both to memory and to a file. The
 * simulation class configures the answer, exposes the recorded state and can reset it.
 */
#include "Platform/Sdks/AppsFlyer/AppsFlyer.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Sdks/AppsFlyer/AppsFlyerSimulation.h"

namespace AppsFlyerSDK {

namespace {

using Json = nlohmann::ordered_json;

struct State {
  std::mutex mutex;
  AppsFlyerSettings settings;
  // Set by initSDK and required by startSDK; only Reset clears it.
  bool initialized = false;
  bool started = false;
  bool debug = false;
  bool tcf = false;
  bool hasDevKey = false;
  std::string appId;
  std::string customerUserId;
  std::string oneLinkId;
  Json additionalData = Json::object();
  ::Engine::Ref<::Engine::GameObject> listener;
  // Lines waiting for the start, oldest first. They carry no time yet, because Write adds it.
  std::deque<Json> pending;
  std::size_t dropped = 0;
  std::vector<std::string> calls;
  std::vector<std::string> sent;
  // Id of the registered answer hook; 0 means none is waiting, which Reset relies on.
  std::uint64_t answerHook = 0;
};

State& S() {
  static State state;
  return state;
}

// Starts from an explicit object so that no pairs gives {} and not null. A repeated key keeps its
// last value.
Json ToJson(const StringPairs& pairs) {
  Json object = Json::object();
  for (const auto& [key, value] : pairs) object[key] = value;
  return object;
}

// An empty result means there is no place for the file; Write then keeps the line in memory only.
std::string EventsPath() {
  std::string directory;
  try {
    directory = ::Engine::Application::PersistentDataPath();
  } catch (const System::Exception&) {
    return {};
  }
  if (directory.empty()) return {};
  return (std::filesystem::path(directory) / AppsFlyerSimulation::EventsFileName).string();
}

// Under the lock.
void Write(State& s, Json line) {
  // Stamped when written, not when logged: an event queued before the start carries the time of
  // the start.
  line["time"] = ::Engine::Time::UnscaledTime();
  const std::string text = line.dump();
  s.sent.push_back(text);
  if (const std::string path = EventsPath(); !path.empty()) {
    std::ofstream out(path, std::ios::app);
    out << text << "\n";
  }
}

// Under the lock: sends now when started, else queues (bounded).
void SendOrQueue(State& s, Json line) {
  if (s.started) {
    Write(s, std::move(line));
    return;
  }
  // The queue stays at the limit: with 200 lines waiting, the 201st removes the first, raises the
  // dropped count by one and is then added. Uninstall tokens and ad revenue take places here just
  // as events do.
  if (s.pending.size() >= AppsFlyer::MaxPendingEvents) {
    s.pending.pop_front();
    ++s.dropped;
    ::Engine::Debug::LogWarning("AppsFlyer: the SDK is not started; the oldest waiting event was dropped.");
  }
  s.pending.push_back(std::move(line));
}

const char* MediationName(MediationNetwork network) {
  switch (network) {
    case MediationNetwork::IronSource: return "ironsource";
    case MediationNetwork::ApplovinMax: return "applovinmax";
    case MediationNetwork::GoogleAdMob: return "googleadmob";
    case MediationNetwork::DirectMonetization: return "directmonetization";
    // Shares the final return, which also covers a value outside the enumeration.
    case MediationNetwork::Custom: break;
  }
  return "custom";
}

void Answer() {
  State& s = S();
  ::Engine::GameObject* listenerObject = nullptr;
  AppsFlyerSettings settings;
  {
    // Listener and settings are taken under the lock, but the callbacks run after its release. The
    // mutex is not recursive, so a listener that calls sendEvent from its callback would otherwise
    // lock it twice.
    std::lock_guard lock(s.mutex);
    listenerObject = s.listener.Get();
    settings = s.settings;
  }
  if (!listenerObject) return;
  auto* listener = listenerObject->GetComponent<IAppsFlyerConversionData>();
  if (!listener) return;
  // A non-empty error decides the outcome, even when conversion data is set as well.
  if (!settings.conversionError.empty()) {
    listener->onConversionDataFail(settings.conversionError);
  } else {
    listener->onConversionDataSuccess(settings.conversionData);
  }
}

// Called under the lock. The delay is read here, so later settings change the answer's content but
// not its timing.
void ScheduleAnswer(State& s) {
  auto framesLeft = std::make_shared<std::int32_t>(s.settings.conversionDelayFrames);
  s.answerHook = ::Engine::Player::AddFrameHook(::Engine::FrameStage::PostFrame, [framesLeft] {
    // Tests before decrementing: a delay of 2 lets two hook calls pass and answers on the third,
    // and a delay of 0 answers on the first.
    if ((*framesLeft)-- > 0) return;
    {
      // This scope must end before Answer, which takes the same mutex.
      std::lock_guard lock(S().mutex);
      ::Engine::Player::RemoveFrameHook(S().answerHook);
      S().answerHook = 0;
    }
    Answer();
  });
}

System::Boxed BoxOf(const Json& value) {
  if (value.is_null()) return System::Boxed();
  if (value.is_string()) return System::Boxed(value.get<std::string>());
  if (value.is_boolean()) return System::Boxed(value.get<bool>());
  // Must precede the general number test, which also accepts integers and would turn them into
  // doubles.
  if (value.is_number_integer()) return System::Boxed(value.get<std::int64_t>());
  if (value.is_number()) return System::Boxed(value.get<double>());
  // Arrays and objects stay JSON text, so [1,2] becomes the string "[1,2]".
  return System::Boxed(value.dump());
}

}  // namespace

void AppsFlyer::initSDK(const std::string& devKey, const std::string& appId, ::Engine::GameObject* listener) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("initSDK");
  S().initialized = true;
  // Only the presence of the key is kept, so the key itself cannot reach the written lines.
  S().hasDevKey = !devKey.empty();
  S().appId = appId;
  S().listener = listener;
}

void AppsFlyer::setIsDebug(bool debug) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("setIsDebug");
  S().debug = debug;
}

void AppsFlyer::enableTCFDataCollection(bool enable) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("enableTCFDataCollection");
  S().tcf = enable;
}

void AppsFlyer::setCustomerUserId(const std::string& id) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("setCustomerUserId");
  // Reaches the output only through the start line; a later change is stored but writes nothing.
  S().customerUserId = id;
}

void AppsFlyer::setAppInviteOneLinkID(const std::string& oneLinkId) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("setAppInviteOneLinkID");
  S().oneLinkId = oneLinkId;
}

void AppsFlyer::startSDK() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Recorded before the checks, so ignored and repeated calls appear in the call list too.
  s.calls.push_back("startSDK");
  if (!s.initialized) {
    ::Engine::Debug::LogWarning("AppsFlyer: startSDK before initSDK is ignored.");
    return;
  }
  // A repeated start neither writes a second start line nor schedules a second answer.
  if (s.started) return;
  s.started = true;
  Write(s, Json{{"type", "start"},
                {"app_id", s.appId},
                {"dev_key_given", s.hasDevKey},
                {"customer_user_id", s.customerUserId},
                {"one_link_id", s.oneLinkId},
                {"debug", s.debug},
                {"tcf_data_collection", s.tcf},
                {"additional_data", s.additionalData}});
  // Runs after the start line, so that line precedes the queued ones, which keep their logging
  // order.
  while (!s.pending.empty()) {
    Write(s, std::move(s.pending.front()));
    s.pending.pop_front();
  }
  ScheduleAnswer(s);
}

void AppsFlyer::updateServerUninstallToken(const std::string& token) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("updateServerUninstallToken");
  SendOrQueue(S(), Json{{"type", "uninstall_token"}, {"token_given", !token.empty()}});
}

void AppsFlyer::sendEvent(const std::string& eventName, const StringPairs& eventValues) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("sendEvent");
  SendOrQueue(S(), Json{{"type", "event"}, {"name", eventName}, {"values", ToJson(eventValues)}});
}

void AppsFlyer::logAdRevenue(const AFAdRevenueData& data, const StringPairs& additionalParameters) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("logAdRevenue");
  SendOrQueue(S(), Json{{"type", "ad_revenue"},
                        {"network", data.monetizationNetwork},
                        {"mediation", MediationName(data.mediationNetwork)},
                        {"currency", data.currencyIso4217Code},
                        {"revenue", data.eventRevenue},
                        {"parameters", ToJson(additionalParameters)}});
}

void AppsFlyer::setAdditionalData(const StringPairs& customData) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back("setAdditionalData");
  // Replaces the whole earlier set; nothing is merged.
  S().additionalData = ToJson(customData);
}

std::string AppsFlyer::getAppsFlyerId() {
  static constexpr const char* Key = "AppsFlyerSimulation.uid";
  std::string id = ::Engine::PlayerPrefs::GetString(Key);
  if (id.empty()) {
    std::random_device device;
    std::mt19937_64 generator(device());
    // The remainder plus offset fixes the digit counts: the first part runs from 1000000000000 to
    // 9999999999999 (13 digits), the second always has 19 and still fits an unsigned 64-bit
    // integer.
    id = std::to_string(generator() % 9000000000000ULL + 1000000000000ULL) + "-" +
         std::to_string(generator() % 9000000000000000000ULL + 1000000000000000000ULL);
    ::Engine::PlayerPrefs::SetString(Key, id);
  }
  return id;
}

Dictionary AppsFlyer::CallbackStringToDictionary(const std::string& text) {
  // With exceptions turned off, malformed text yields a discarded value, so bad syntax and a
  // non-object root end in the same exception below.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    throw std::invalid_argument("the conversion data is not a JSON object");
  }
  Dictionary dictionary;
  for (const auto& [key, value] : parsed.items()) dictionary.emplace_back(key, BoxOf(value));
  return dictionary;
}

AppsFlyerSettings AppsFlyerSimulation::GetSettings() {
  std::lock_guard lock(S().mutex);
  return S().settings;
}

// The delay must be set before startSDK to count; the conversion data and error are read only when
// the answer is delivered.
void AppsFlyerSimulation::SetSettings(AppsFlyerSettings settings) {
  std::lock_guard lock(S().mutex);
  S().settings = std::move(settings);
}

bool AppsFlyerSimulation::IsInitialized() {
  std::lock_guard lock(S().mutex);
  return S().initialized;
}

bool AppsFlyerSimulation::IsStarted() {
  std::lock_guard lock(S().mutex);
  return S().started;
}

std::string AppsFlyerSimulation::CustomerUserId() {
  std::lock_guard lock(S().mutex);
  return S().customerUserId;
}

std::size_t AppsFlyerSimulation::PendingEvents() {
  std::lock_guard lock(S().mutex);
  return S().pending.size();
}

std::size_t AppsFlyerSimulation::DroppedEvents() {
  std::lock_guard lock(S().mutex);
  return S().dropped;
}

std::vector<std::string> AppsFlyerSimulation::Calls() {
  std::lock_guard lock(S().mutex);
  return S().calls;
}

std::vector<std::string> AppsFlyerSimulation::SentLines() {
  std::lock_guard lock(S().mutex);
  return S().sent;
}

// Allows a fresh initSDK and startSDK cycle. The events file and the stored installation id are
// left as they are.
void AppsFlyerSimulation::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // A hook left registered would go on counting and answer into the state of the next cycle.
  if (s.answerHook != 0) ::Engine::Player::RemoveFrameHook(s.answerHook);
  s.answerHook = 0;
  s.settings = {};
  s.initialized = s.started = s.debug = s.tcf = s.hasDevKey = false;
  s.appId.clear();
  s.customerUserId.clear();
  s.oneLinkId.clear();
  s.additionalData = Json::object();
  s.listener = nullptr;
  s.pending.clear();
  s.dropped = 0;
  s.calls.clear();
  s.sent.clear();
}

}  // namespace AppsFlyerSDK
