/*
 * Checks analytics events and records the valid ones in memory and, if the settings ask for it, in
 * a file. Event calls end in Submit, which takes the state's lock, checks that the SDK is
 * initialized and enabled, then runs the call's validate step and its build step. Build fills the
 * typed event and the JSON body, Send completes and writes the line, and the event joins the
 * shared list. Console messages are carried out of the locked block as a Report and written
 * afterwards. Initialize follows the same pattern without Submit, and must succeed before events
 * are accepted.
 */
#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsState.h"

namespace GameAnalyticsSDK {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view Prefix = "GameAnalytics: ";
constexpr std::string_view TextRule =
    "Must be 1 to 64 characters of letters, digits, blanks and - _ . ( ) ! ?.";
// Counted in bytes, which equals characters here because only ASCII passes IsAllowedCharacter.
constexpr std::size_t MaximumPartLength = 64;
constexpr std::size_t MaximumDesignParts = 5;

using SdkState = GameAnalyticsState;

SdkState& State() { return GameAnalyticsState::Instance(); }

// A line for the console, written once the state's lock is released.
struct Report {
  ::Engine::LogType type = ::Engine::LogType::Log;
  std::string message;
};

// Must be called without the state's lock: a log listener that calls the SDK again would otherwise
// meet a lock its own thread holds.
void Write(const std::optional<Report>& report) {
  if (!report) return;
  switch (report->type) {
    case ::Engine::LogType::Warning: ::Engine::Debug::LogWarning(report->message); break;
    case ::Engine::LogType::Error: ::Engine::Debug::LogError(report->message); break;
    default: ::Engine::Debug::Log(report->message); break;
  }
}

Report Warning(std::string_view text) { return {::Engine::LogType::Warning, std::string(Prefix) + std::string(text)}; }

// Compares ranges by hand rather than with isalpha, so the result does not depend on the locale.
// Bytes of non-ASCII letters fail.
bool IsAllowedCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case ' ': case '\t': case '\n': case '\r': case '\f': case '\v':
    case '-': case '_': case '.': case '(': case ')': case '!': case '?':
      return true;
    default:
      return false;
  }
}

// An empty text fails, so callers with optional parts test for emptiness before calling this.
bool IsValidText(std::string_view text) {
  return !text.empty() && text.size() <= MaximumPartLength && std::all_of(text.begin(), text.end(), IsAllowedCharacter);
}

// Walks the id from colon to colon and checks each part on its own.
// "last_bullet_rewarded:button_shown" has two valid parts and passes; "a::b" and "a:" fail on an
// empty part.
bool IsValidDesignId(std::string_view id) {
  std::size_t parts = 0;
  std::size_t start = 0;
  for (;;) {
    const auto colon = id.find(':', start);
    if (!IsValidText(id.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start)))
      return false;
    // Counts the part just checked: the fifth brings parts to 5 and passes, a sixth makes it 6 and
    // fails.
    if (++parts > MaximumDesignParts) return false;
    if (colon == std::string_view::npos) return true;
    // With a trailing colon this equals the id's length, which substr accepts; it yields the empty
    // part that is then refused.
    start = colon + 1;
  }
}

// Stricter than IsValidText in its characters (no capitals, blanks or punctuation but "_"), yet
// without a length limit.
bool IsValidSdkName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool Contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string Fail(std::string_view kind, std::string_view field, std::string_view why) {
  return System::Format("Validation fail - {0} event - {1}: {2}", kind, field, why);
}

std::string FailText(std::string_view kind, std::string_view field, std::string_view text) {
  return Fail(kind, field, System::Format("{0} String: {1}", TextRule, text));
}

// A float as the double with the same shortest decimal form, so 0.1f is sent as 0.1.
double SentNumber(float value) {
  char buffer[64];
  // Without a precision, to_chars prints the shortest text that reads back as the same float.
  // Widening 0.1f directly would give about 0.100000001490116; going through the text "0.1" gives
  // the double 0.1.
  const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
  // The plain widened value stands if from_chars cannot parse the text.
  double result = value;
  std::from_chars(buffer, printed.ptr, result);
  return result;
}

const char* SentName(GAAdAction action) {
  switch (action) {
    case GAAdAction::Clicked: return "clicked";
    case GAAdAction::Show: return "show";
    case GAAdAction::FailedShow: return "failed_show";
    case GAAdAction::RewardReceived: return "reward_received";
    case GAAdAction::Request: return "request";
    case GAAdAction::Loaded: return "loaded";
    case GAAdAction::Undefined: break;
  }
  // Reached by Undefined and by numbers outside the enumeration; NewAdEvent relies on this text to
  // recognize both.
  return "undefined";
}

const char* SentName(GAAdType type) {
  switch (type) {
    case GAAdType::Video: return "video";
    case GAAdType::RewardedVideo: return "rewarded_video";
    case GAAdType::Playable: return "playable";
    case GAAdType::Interstitial: return "interstitial";
    case GAAdType::OfferWall: return "offer_wall";
    case GAAdType::Banner: return "banner";
    case GAAdType::Undefined: break;
  }
  return "undefined";
}

// Adds the session fields and appends the line; a failure to write is reported, not thrown.
// Called with the lock held.
std::optional<Report> Send(const SdkState& s, Json& body, std::string& line) {
  // Needs the session number already raised, which is why Initialize increments it before sending.
  body["session_num"] = s.sessionNum;
  body["client_ts"] = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // The caller's line is filled before the file is considered, so the event in memory has its JSON
  // even when no file is written.
  line = body.dump();
  if (!s.settings.writeEventsFile) return std::nullopt;
  const std::string path = GameAnalyticsState::EventsPath();
  if (path.empty()) return std::nullopt;
  // Binary mode keeps the line end a single "\n" on Windows too.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line << '\n';
  // Flushing first brings out a buffered write error, so the test below covers opening, writing
  // and flushing alike.
  out.flush();
  if (!out) return Warning("Could not write the events file " + path);
  return std::nullopt;
}

// Validation, then sending, of one event. `validate` returns the failure text, if any, and
// runs with the lock held (it reads the settings).
template <class Validate, class Build>
void Submit(const char* kindName, Validate validate, Build build) {
  // Both callables run before Submit returns, so callers may capture their string views and
  // arguments by reference.
  auto& s = State();
  std::optional<Report> report;
  {
    // Held from the first check to the push, so the settings cannot change between validating and
    // sending, and list order matches file order.
    std::lock_guard lock(s.mutex);
    if (!s.initialized) {
      report = Warning(System::Format("{0} event dropped: the SDK is not initialized.", kindName));
    } else if (!s.settings.enabled) {
      report = Warning(System::Format("{0} event dropped: event submission is disabled.", kindName));
    } else if (std::optional<std::string> failure = validate(s.settings)) {
      report = Warning(*failure);
    } else {
      GameAnalyticsEvent event;
      // Runs only for a valid event, because building may change state: a rejected progression
      // does not count as an attempt.
      Json body = build(s, event);
      report = Send(s, body, event.json);
      // Stored even if Send reported a file error; that warning concerns the file alone.
      s.events.push_back(std::move(event));
    }
  }
  Write(report);
}

void Progression(GAProgressionStatus status, std::string_view p1, std::string_view p2, std::string_view p3,
                 std::optional<std::int32_t> score) {
  Submit(
      "Progression",
      [&](const GameAnalyticsSettings&) -> std::optional<std::string> {
        constexpr std::string_view kind = "progression";
        // Compares against the three usable values, which also refuses a number cast to the
        // enumeration from outside its range.
        if (status != GAProgressionStatus::Start && status != GAProgressionStatus::Complete &&
            status != GAProgressionStatus::Fail)
          return Fail(kind, "progressionStatus", "Invalid progression status.");
        if (p1.empty())
          return Fail(kind, "progression01", "Cannot be empty. Progressions are set as 01, 01+02 or 01+02+03.");
        // Catches a gap such as 01 and 03 without 02; the identifier built later would read like a
        // two-part progression.
        if (!p3.empty() && p2.empty()) return Fail(kind, "progression02", "Cannot be empty when progression03 is set.");
        if (!IsValidText(p1)) return FailText(kind, "progression01", p1);
        if (!p2.empty() && !IsValidText(p2)) return FailText(kind, "progression02", p2);
        if (!p3.empty() && !IsValidText(p3)) return FailText(kind, "progression03", p3);
        return std::nullopt;
      },
      [&](SdkState& s, GameAnalyticsEvent& event) {
        // Joins the given parts, for example "New_Input:Level_1:Level_Progress". It is also the
        // key for counting attempts, so the same first part with another level counts separately.
        std::string identifier(p1);
        if (!p2.empty()) identifier += ":" + std::string(p2);
        if (!p3.empty()) identifier += ":" + std::string(p3);
        event.kind = GameAnalyticsEvent::Kind::Progression;
        event.progressionStatus = status;
        event.progression01 = p1;
        event.progression02 = p2;
        event.progression03 = p3;
        event.score = score;
        event.eventId = System::Format("{0}:{1}", status, identifier);
        if (status != GAProgressionStatus::Start) {
          // Attempts are counted when they end, not at Start. Fail, Fail, Complete on one
          // identifier gives 1, 2, 3; Complete then erases the entry, and the next Fail is 1
          // again.
          auto& tries = s.progressionTries[identifier];
          event.attemptNum = ++tries;
          // Ends the life of the reference tries; the number has already been copied into the
          // event.
          if (status == GAProgressionStatus::Complete) s.progressionTries.erase(identifier);
        }
        Json body{{"category", "progression"}, {"event_id", event.eventId}};
        // Tests presence, not value: a score of 0 is still sent.
        if (score) body["score"] = *score;
        if (event.attemptNum) body["attempt_num"] = *event.attemptNum;
        return body;
      });
}

void Design(std::string_view eventName, std::optional<float> value) {
  Submit(
      "Design",
      [&](const GameAnalyticsSettings&) -> std::optional<std::string> {
        if (!IsValidDesignId(eventName))
          return Fail("design", "eventId",
                      System::Format("Must be 1 to 5 parts separated by \":\", each 1 to 64 characters of letters, "
                                     "digits, blanks and - _ . ( ) ! ?. String: {0}",
                                     eventName));
        // NaN and infinity have no JSON number form, so they are refused before the body is built.
        if (value && !std::isfinite(*value))
          return Fail("design", "value", System::Format("Must be a finite number. Value: {0}", *value));
        return std::nullopt;
      },
      [&](SdkState&, GameAnalyticsEvent& event) {
        event.kind = GameAnalyticsEvent::Kind::Design;
        event.eventId = eventName;
        event.value = value;
        Json body{{"category", "design"}, {"event_id", event.eventId}};
        if (value) body["value"] = SentNumber(*value);
        return body;
      });
}

}  // namespace

void GameAnalytics::Initialize() {
  auto& s = State();
  // Stays empty until one of the branches below fills it, so a call leaves exactly one console
  // line.
  std::optional<Report> report;
  {
    std::lock_guard lock(s.mutex);
    if (s.initialized) {
      report = Warning("Initialize was called again; the SDK is already initialized.");
    } else if (s.settings.initializationFails) {
      // Leaves the flag and the session number untouched, so the failed call does not use up a
      // session.
      report = Report{::Engine::LogType::Error,
                      std::string(Prefix) + "Initialize failed: the game key and secret key were refused."};
    } else {
      s.initialized = true;
      ++s.sessionNum;
      Json body{{"category", "user"}};
      std::string line;
      // The session's "user" line goes to the file only; it is not added to the event list.
      report = Send(s, body, line);
      // A file error takes the place of the start message, but the session has started all the
      // same.
      if (!report) report = Report{::Engine::LogType::Log, System::Format("{0}Session {1} started.", Prefix, s.sessionNum)};
    }
  }
  Write(report);
}

bool GameAnalytics::IsInitialized() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.initialized;
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02, std::string_view progression03) {
  Progression(status, progression01, progression02, progression03, std::nullopt);
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02, std::string_view progression03,
                                        std::int32_t score) {
  Progression(status, progression01, progression02, progression03, score);
}

void GameAnalytics::NewResourceEvent(GAResourceFlowType flowType, std::string_view currency, float amount,
                                     std::string_view itemType, std::string_view itemId) {
  Submit(
      "Resource",
      [&](const GameAnalyticsSettings& settings) -> std::optional<std::string> {
        constexpr std::string_view kind = "resource";
        if (flowType != GAResourceFlowType::Source && flowType != GAResourceFlowType::Sink)
          return Fail(kind, "flowType", "Invalid flow type.");
        if (currency.empty()) return Fail(kind, "currency", "Cannot be empty.");
        // An exact, case-sensitive match; with an empty list each resource event is refused.
        if (!Contains(settings.resourceCurrencies, currency))
          return Fail(kind, "currency",
                      System::Format("Not found in the list of available resource currencies. String: {0}", currency));
        // Written as a negated comparison so NaN fails too, since NaN > 0 is false; isfinite then
        // stops positive infinity.
        if (!(amount > 0) || !std::isfinite(amount))
          return Fail(kind, "amount",
                      System::Format("Cannot be 0, negative or not a number. Value: {0}", amount));
        // The text rule comes before the list lookup, so a malformed item type is reported as such
        // even when it is also missing from the list.
        if (!IsValidText(itemType)) return FailText(kind, "itemType", itemType);
        if (!Contains(settings.resourceItemTypes, itemType))
          return Fail(kind, "itemType",
                      System::Format("Not found in the list of available resource item types. String: {0}", itemType));
        if (!IsValidText(itemId)) return FailText(kind, "itemId", itemId);
        return std::nullopt;
      },
      [&](SdkState&, GameAnalyticsEvent& event) {
        event.kind = GameAnalyticsEvent::Kind::Resource;
        event.flowType = flowType;
        event.currency = currency;
        event.amount = amount;
        event.itemType = itemType;
        event.itemId = itemId;
        event.eventId = System::Format("{0}:{1}:{2}:{3}", flowType, currency, itemType, itemId);
        const double sent = SentNumber(amount);
        // The sign is added only to the sent number: spending 25 coins sends -25, while
        // event.amount keeps 25 and the direction is in flowType.
        return Json{{"category", "resource"},
                    {"event_id", event.eventId},
                    {"amount", flowType == GAResourceFlowType::Sink ? -sent : sent}};
      });
}

// No value means no "value" key in the line, unlike an explicit 0 in the overload below, which is
// sent.
void GameAnalytics::NewDesignEvent(std::string_view eventName) { Design(eventName, std::nullopt); }

void GameAnalytics::NewDesignEvent(std::string_view eventName, float eventValue) { Design(eventName, eventValue); }

void GameAnalytics::NewAdEvent(GAAdAction adAction, GAAdType adType, std::string_view adSdkName,
                               std::string_view adPlacement) {
  Submit(
      "Ad",
      [&](const GameAnalyticsSettings&) -> std::optional<std::string> {
        constexpr std::string_view kind = "ad";
        // The name test catches numbers without an enumerator. Comparing through string_view
        // compares the characters, not the pointers.
        if (adAction == GAAdAction::Undefined || SentName(adAction) == std::string_view("undefined"))
          return Fail(kind, "adAction", "Invalid ad action.");
        if (adType == GAAdType::Undefined || SentName(adType) == std::string_view("undefined"))
          return Fail(kind, "adType", "Invalid ad type.");
        if (!IsValidSdkName(adSdkName))
          return Fail(kind, "adSdkName",
                      System::Format("Must be lower-case letters, digits and _. String: {0}", adSdkName));
        if (!IsValidText(adPlacement)) return FailText(kind, "adPlacement", adPlacement);
        return std::nullopt;
      },
      [&](SdkState&, GameAnalyticsEvent& event) {
        event.kind = GameAnalyticsEvent::Kind::Ad;
        event.adAction = adAction;
        event.adType = adType;
        event.adSdkName = adSdkName;
        event.adPlacement = adPlacement;
        // Ad lines carry no "event_id"; the four fields identify the event, and event.eventId is
        // left as it was.
        return Json{{"category", "ads"},
                    {"ad_action", SentName(adAction)},
                    {"ad_type", SentName(adType)},
                    {"ad_sdk_name", event.adSdkName},
                    {"ad_placement", event.adPlacement}};
      });
}

}  // namespace GameAnalyticsSDK
