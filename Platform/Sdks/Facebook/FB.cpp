/*
 * Simulates the social SDK inside the process: calls become JSON lines, and answers are made up
 * locally. Calls that need a started SDK pass Ready first, then Write records the line, and Answer
 * hands a canned result to the caller's callback through NextFrame. Init uses the same frame hook
 * to flip the initialized flag, so calls made between Init and that hook are dropped with a
 * warning. All of it shares the one State behind S(), which has no lock, so calls must not overlap
 * on several threads.
 */
#include "Platform/Sdks/Facebook/FB.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Exception.h"

namespace FacebookSDK {

namespace {

using Json = nlohmann::ordered_json;

struct State {
  bool initialized = false;
  bool loggedIn = false;
  // Set by Init at once, before the SDK counts as initialized, and used only by ShowOwnView.
  std::function<void(bool)> hide;
  // Also the source of the numbers in simulated post and request ids, see ShareLink.
  std::vector<std::string> sent;
  // Tokens of the hooks added since the last Reset, whether they have fired or not, so that Reset
  // can cancel the waiting ones.
  std::vector<std::uint64_t> hooks;
};

// The state is allocated once and never deleted, so it stays usable while other static objects are
// being destroyed at exit.
State& S() {
  static auto* state = new State();
  return *state;
}

// Keeps numbers and booleans as JSON values instead of text; both integer kinds go through AsInt64
// and both floating kinds through AsDouble. A key given twice keeps its first position and takes
// the last value, because object[key] assigns over it.
Json ToJson(const Parameters& parameters) {
  Json object = Json::object();
  for (const auto& [key, value] : parameters) {
    switch (value.GetKind()) {
      case System::Boxed::Kind::Null: object[key] = nullptr; break;
      case System::Boxed::Kind::Boolean: object[key] = value.AsBoolean(); break;
      case System::Boxed::Kind::Int32:
      case System::Boxed::Kind::Int64: object[key] = value.AsInt64(); break;
      case System::Boxed::Kind::Single:
      case System::Boxed::Kind::Double: object[key] = value.AsDouble(); break;
      default: object[key] = value.ToString(); break;
    }
  }
  return object;
}

// Takes the line by value so the time can be added as its last key; ordered_json keeps insertion
// order, which leaves "type" in front.
void Write(Json line) {
  line["time"] = ::Engine::Time::UnscaledTime();
  const std::string text = line.dump();
  // Stored before the directory is looked up: SentLines still shows the line when there is no
  // directory to write to.
  S().sent.push_back(text);
  std::string directory;
  try {
    directory = ::Engine::Application::PersistentDataPath();
  } catch (const System::Exception&) {
    return;
  }
  if (directory.empty()) return;
  std::ofstream out(std::filesystem::path(directory) / FacebookSimulation::EventsFileName, std::ios::app);
  out << text << "\n";
}

bool Ready(const char* call) {
  if (S().initialized) return true;
  ::Engine::Debug::LogWarning(std::string("Facebook SDK: ") + call + " before FB.Init completed is ignored.");
  return false;
}

// Runs `action` at the end of the next frame, once.
void NextFrame(std::function<void()> action) {
  // The hook's token exists only after AddFrameHook returns, yet the closure needs it to remove
  // itself, so both share this cell and it is filled in afterwards.
  auto token = std::make_shared<std::uint64_t>(0);
  // Shared so that the closure, whose own captures are const, can still move the action out.
  auto pending = std::make_shared<std::function<void()>>(std::move(action));
  *token = ::Engine::Player::AddFrameHook(::Engine::FrameStage::PostFrame, [token, pending] {
    // Removing the hook drops this closure: take what it holds first.
    auto run = std::move(*pending);
    // Copied to the stack because the token cell belongs to the closure that the removal destroys.
    const std::uint64_t self = *token;
    ::Engine::Player::RemoveFrameHook(self);
    // Runs after the removal, so the action fires once even if it throws, and it may queue further
    // actions.
    if (run) run();
  });
  S().hooks.push_back(*token);
}

// Without a callback no hook is added; the caller has already written its line by then.
void Answer(ResultCallback callback, FBResult result) {
  if (!callback) return;
  NextFrame([callback = std::move(callback), result = std::move(result)] { callback(result); });
}

// Logs in immediately: IsLoggedIn is true as soon as the login call returns, a frame before the
// callback hears of it. This also holds when the callback is empty, since the result is built
// before Answer looks at it.
FBResult Login(const char* kind, const std::vector<std::string>& permissions) {
  S().loggedIn = true;
  Write(Json{{"type", "login"}, {"kind", kind}, {"permissions", permissions}});
  FBResult result;
  result.rawResult = R"({"user_id":"sim-user-1"})";
  result.resultDictionary = {{"user_id", System::Boxed(std::string("sim-user-1"))}};
  result.accessToken = AccessToken{"sim-access-token", "sim-user-1",
                                   std::chrono::system_clock::now() + std::chrono::hours(24 * 60), permissions};
  result.authenticationToken = "sim-authentication-token";
  return result;
}

}  // namespace

void FB::Init(const std::string& appId, const std::string& clientToken, bool, bool, bool, bool, bool,
              const std::optional<std::string>&, const std::string& locale, std::function<void(bool)> onHideUnity,
              std::function<void()> onInitComplete) {
  S().hide = std::move(onHideUnity);
  const bool credentials = !appId.empty() && !clientToken.empty();
  // The flag must be set first and the callback run last, so that onInitComplete can already log
  // events and finds the init line ahead of its own.
  NextFrame([credentials, locale, done = std::move(onInitComplete)] {
    S().initialized = true;
    Write(Json{{"type", "init"}, {"credentials_given", credentials}, {"locale", locale}});
    if (done) done();
  });
}

bool FB::IsInitialized() { return S().initialized; }
bool FB::IsLoggedIn() { return S().loggedIn; }

void FB::ActivateApp() {
  if (Ready("ActivateApp")) Write(Json{{"type", "activate_app"}});
}

void FB::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum, const Parameters& parameters) {
  if (!Ready("LogAppEvent")) return;
  Json line{{"type", "app_event"}, {"name", logEvent}, {"parameters", ToJson(parameters)}};
  // An absent value is written as null, so the "value" key is present in each app event line.
  line["value"] = valueToSum ? Json(*valueToSum) : Json(nullptr);
  Write(std::move(line));
}

void FB::LogPurchase(float value, const std::string& currency, const Parameters& parameters) {
  if (!Ready("LogPurchase")) return;
  Write(Json{{"type", "purchase"}, {"value", value}, {"currency", currency}, {"parameters", ToJson(parameters)}});
}

void FB::LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultCallback callback) {
  if (!Ready("LogInWithReadPermissions")) return;
  Answer(std::move(callback), Login("read", permissions));
}

void FB::LogInWithPublishPermissions(const std::vector<std::string>& permissions, ResultCallback callback) {
  if (!Ready("LogInWithPublishPermissions")) return;
  Answer(std::move(callback), Login("publish", permissions));
}

void FB::LogOut() {
  if (!Ready("LogOut")) return;
  S().loggedIn = false;
  Write(Json{{"type", "logout"}});
}

void FB::API(const std::string& query, int method, ResultCallback callback,
             const std::vector<std::pair<std::string, std::string>>& formData) {
  if (!Ready("API")) return;
  Json form = Json::object();
  // A field name given twice keeps the last value.
  for (const auto& [key, value] : formData) form[key] = value;
  Write(Json{{"type", "graph"}, {"query", query}, {"method", method}, {"form", form}});
  FBResult result;
  result.rawResult = "{}";
  Answer(std::move(callback), std::move(result));
}

void FB::ShareLink(const std::string& contentUrl, ResultCallback callback) {
  if (!Ready("ShareLink")) return;
  Write(Json{{"type", "share"}, {"link", contentUrl}});
  FBResult result;
  result.postId = "sim-post-" + std::to_string(S().sent.size());
  result.rawResult = R"({"postId":")" + *result.postId + R"("})";
  Answer(std::move(callback), std::move(result));
}

void FB::AppRequest(const std::string& message, ResultCallback callback) {
  if (!Ready("AppRequest")) return;
  Write(Json{{"type", "app_request"}, {"message", message}});
  FBResult result;
  result.requestId = "sim-request-" + std::to_string(S().sent.size());
  result.rawResult = R"({"request":")" + *result.requestId + R"("})";
  Answer(std::move(callback), std::move(result));
}

void FB::SetDataProcessingOptions(const std::vector<std::string>& options) {
  if (Ready("SetDataProcessingOptions")) Write(Json{{"type", "data_processing_options"}, {"options", options}});
}

void FB::SetAutoLogAppEventsEnabled(bool enabled) {
  if (Ready("SetAutoLogAppEventsEnabled")) Write(Json{{"type", "auto_log_app_events"}, {"enabled", enabled}});
}

void FB::SetAdvertiserTrackingEnabled(bool enabled) {
  if (Ready("SetAdvertiserTrackingEnabled")) Write(Json{{"type", "advertiser_tracking"}, {"enabled", enabled}});
}

std::vector<std::string> FacebookSimulation::SentLines() { return S().sent; }

void FacebookSimulation::ShowOwnView() {
  if (!S().hide) return;
  // Works on a copy, so a callback that calls Init or Reset does not destroy the function while it
  // is running.
  auto hide = S().hide;
  hide(true);
  hide(false);
}

void FacebookSimulation::Reset() {
  // Hooks go before the state is replaced; a waiting Init hook would otherwise mark the fresh
  // state as initialized.
  for (std::uint64_t token : S().hooks) ::Engine::Player::RemoveFrameHook(token);
  S() = State();
}

}  // namespace FacebookSDK
