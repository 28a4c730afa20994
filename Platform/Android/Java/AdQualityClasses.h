#pragma once
// The simulated Java classes the mediation start-up reaches over the bridge:
//
// - the mediation vendor's ad-quality SDK: "com.ironsource.adqualitysdk.sdk.IronSourceAdQuality"
//   (static getInstance(); initialize(Activity, String appKey, ISAdQualityConfig) and
//   changeUserId(String) on the instance), "com.ironsource.adqualitysdk.sdk.ISAdQualityConfig$Builder"
//   (new Builder(), setUserId(String) returning the builder, build()) and
//   "com.ironsource.adqualitysdk.sdk.ISAdQualityConfig";
// - the social network's ad settings "com.facebook.ads.AdSettings" (static
//   setDataProcessingOptions(String[], int country, int state));
// - the Java runtime pieces those calls need: "java.lang.Class" (static forName(String)),
//   "java.lang.reflect.Array" (static newInstance(Class, int)) and the String[] class
//   "[Ljava.lang.String;".
//
// What the SDKs were asked is recorded for tests and demo runs (`AdQualitySdk::Calls()`,
// `FacebookAdSettings::Calls()`). `AdQualitySdk::SetFailure` makes every later call of the
// ad-quality SDK throw the given Java exception (a device whose SDK is broken); the
// program's start-up list (and tests) register the classes once with `RegisterAdQualityClasses`.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Android/JavaInstance.h"
#include "Platform/Android/JavaValue.h"

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

// A java.lang.Class object (what Class.forName gives).
class JavaClassObject : public JavaInstance {
 public:
  static constexpr const char* ClassName = "java.lang.Class";
  explicit JavaClassObject(std::string name) : JavaInstance(ClassName), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// A String[] (elements absent are Java nulls).
class StringArray : public JavaInstance {
 public:
  static constexpr const char* ClassName = "[Ljava.lang.String;";
  explicit StringArray(std::size_t length) : JavaInstance(ClassName), values_(length) {}
  std::vector<std::optional<std::string>>& Values() { return values_; }
  const std::vector<std::optional<std::string>>& Values() const { return values_; }
  static JavaTypeRef Type() { return JavaTypeRef::Object(ClassName); }

 private:
  std::vector<std::optional<std::string>> values_;
};

struct AdQualityCall {
  // "initialize" or "changeUserId".
  std::string method;
  std::string appKey;
  std::string userId;
  // initialize: the activity's Java class ("" for a null activity).
  std::string activityClass;
  bool operator==(const AdQualityCall&) const = default;
};

class AdQualitySdk {
 public:
  static constexpr const char* InstanceClassName = "com.ironsource.adqualitysdk.sdk.IronSourceAdQuality";
  static constexpr const char* ConfigClassName = "com.ironsource.adqualitysdk.sdk.ISAdQualityConfig";
  static constexpr const char* BuilderClassName = "com.ironsource.adqualitysdk.sdk.ISAdQualityConfig$Builder";

  static std::vector<AdQualityCall> Calls();
  // Whether initialize ran, and the user id the SDK holds now.
  static bool IsInitialized();
  static std::string UserId();
  // Every later call of the SDK (getInstance included) throws this Java exception class;
  // none for a working SDK.
  static void SetFailure(std::optional<std::string> javaExceptionClass);
  // Not initialized, no calls, working.
  static void Reset();

  static void Register(JavaClassRegistry& registry);
};

struct DataProcessingOptionsCall {
  std::vector<std::optional<std::string>> options;
  std::int32_t country = 0;
  std::int32_t state = 0;
  bool operator==(const DataProcessingOptionsCall&) const = default;
};

class FacebookAdSettings {
 public:
  static constexpr const char* ClassName = "com.facebook.ads.AdSettings";

  static std::vector<DataProcessingOptionsCall> Calls();
  static void Reset();

  static void Register(JavaClassRegistry& registry);
};

// java.lang.Class, java.lang.reflect.Array, String[], the ad-quality SDK and AdSettings.
void RegisterAdQualityClasses(JavaClassRegistry& registry);

}  // namespace Android::Java
