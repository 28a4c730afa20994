#pragma once
// The publisher's simulated Android analytics, crash-report and remote-configuration
// library, over the Java bridge:
//
// - "com.tarnvik.sdk.firebase.core.Analytics": static getInstance(), logEvent(String),
//   logEvent(String, android.os.Bundle), setConsent(boolean), setUserId(String),
//   setUserProperty(String, String), setSessionTimeoutDuration(long ms); on the instance
//   setEngineProxyListener(com.tarnvik.sdk.firebase.core.EngineProxyListener) and
//   getAppInstanceId(), answered later on the Java thread with AppInstanceIdReceived(String).
// - "android.os.Bundle": new Bundle(), putString, putInt, putLong, putFloat, putDouble,
//   putBoolean (key first).
// - "com.tarnvik.sdk.firebase.FCrashlytics": static setCustomKey(String; String, int, float
//   or boolean), logMessage(String), setUserId(String), logException(java.lang.Throwable),
//   setCrashlyticsCollectionEnabled(boolean). "java.lang.Throwable" and "java.lang.Exception"
//   are made with their message (new Exception(String)), getMessage() reads it.
// - "com.velmarin.firebase.remoteconfig.FirebaseRemoteConfigWrapper": static getInstance();
//   on the instance setEngineProxyListener(...engineproxy.JavaNativeProxy), initialize(long
//   minimum fetch interval) answered with InitializeSucceeded(), fetch() answered with
//   FetchSucceeded(data) or FetchFailed(). The data ("...remoteconfig.RemoteConfigData") has
//   the boolean field "fetched", getChangedEntries() (a java.util.List of
//   "...remoteconfig.RemoteConfigEntry" with the String fields "key" and "value") and
//   getRemovedEntries() (a java.util.List of String, or null). `PushUpdate` sends
//   UpdateValues(data) to the listener, as the service does when values change on the server.
//
// Answers come on the Java thread (Platform/Android/JavaThread.h), never inside the call.
//
// What the libraries were told is kept in memory (`AnalyticsCalls`, `CrashlyticsCalls`) and,
// unless switched off, appended as JSON lines to "firebase_analytics.jsonl" and
// "firebase_crashlytics.jsonl" in the persistent-data directory: one object per call,
// {"call": name, "args": [...]}, a bundle as an object of its entries in put order.
//
// The remote values ("the server"): the JSON object of a file (`RemoteSettings::valuesFile`),
// or the body of an HTTP GET (`RemoteSettings::endpoint`), read at each fetch; member values
// that are not strings are taken as their compact JSON text (so a core patch may be written as
// an object). Without either source the server holds only "CORE_CONFIG_DIFF" with an empty
// value (a project with the key and no patch). An unreadable file, a failed request or a body
// that is not a JSON object answers FetchFailed(). `fetched` is true when the values differ
// from those of the last answer (always for the first one); every value is delivered each time.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

struct FirebaseCall {
  std::string method;
  // Each argument as JSON text ("\"name\"", "1", "true", "null", a bundle as an object).
  std::vector<std::string> arguments;
  bool operator==(const FirebaseCall&) const = default;
};

class FirebaseSimulation {
 public:
  static constexpr const char* AnalyticsClassName = "com.tarnvik.sdk.firebase.core.Analytics";
  static constexpr const char* AnalyticsListenerName = "com.tarnvik.sdk.firebase.core.EngineProxyListener";
  static constexpr const char* BundleClassName = "android.os.Bundle";
  static constexpr const char* CrashlyticsClassName = "com.tarnvik.sdk.firebase.FCrashlytics";
  static constexpr const char* RemoteConfigClassName = "com.velmarin.firebase.remoteconfig.FirebaseRemoteConfigWrapper";
  static constexpr const char* RemoteConfigListenerName = "com.velmarin.firebase.remoteconfig.engineproxy.JavaNativeProxy";
  static constexpr const char* RemoteConfigDataClassName = "com.velmarin.firebase.remoteconfig.RemoteConfigData";
  static constexpr const char* RemoteConfigEntryClassName = "com.velmarin.firebase.remoteconfig.RemoteConfigEntry";
  static constexpr const char* AnalyticsFileName = "firebase_analytics.jsonl";
  static constexpr const char* CrashlyticsFileName = "firebase_crashlytics.jsonl";

  struct Settings {
    // The id the analytics library answers getAppInstanceId() with.
    std::string appInstanceId = "sim-app-instance-0001";
    // Whether the libraries answer at all (a device whose library never calls back).
    bool answerAppInstanceId = true;
    bool answerInitialize = true;
    bool answerFetch = true;
    // Append the calls to the JSON-lines files.
    bool writeFiles = true;
  };

  struct RemoteSettings {
    std::optional<std::filesystem::path> valuesFile;
    // An http(s) address whose body is the values object.
    std::optional<std::string> endpoint;
    // Values served from memory when neither source is set (tests).
    std::optional<std::map<std::string, std::string>> values;
  };

  static Settings GetSettings();
  static void SetSettings(Settings settings);
  static RemoteSettings GetRemoteSettings();
  static void SetRemoteSettings(RemoteSettings settings);

  static std::vector<FirebaseCall> AnalyticsCalls();
  static std::vector<FirebaseCall> CrashlyticsCalls();
  // Remote-configuration calls: "setEngineProxyListener", "initialize(3600)", "fetch".
  static std::vector<std::string> RemoteConfigCalls();
  // The threads that called fetch(), in order.
  static std::vector<std::thread::id> FetchThreads();

  // Sends UpdateValues to the remote-configuration listener (on the Java thread); false
  // when no listener was set.
  static bool PushUpdate(std::vector<std::pair<std::string, std::string>> changed,
                         std::optional<std::vector<std::string>> removed);

  // Default settings, no calls, no listeners, no remembered answer.
  static void Reset();
};

// Bundle, Throwable and Exception, java.util.List, and the three library classes.
void RegisterFirebaseClasses(JavaClassRegistry& registry);

}  // namespace Android::Java
