/*
 * Simulates the ad-quality SDK, the ad settings class and the few Java runtime classes they need,
 * by registering handlers that record what they were asked. Two function-local static states hold
 * the records, each behind its own mutex, and the Calls methods return copies taken under that
 * lock. A Java caller obtains a String array through forName and newInstance, or a config through
 * the builder, and passes it to the recording call. An injected failure is checked before the
 * state is locked, because the check takes the same mutex.
 */
#include "Platform/Android/Java/AdQualityClasses.h"

#include <utility>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/Java/Activity.h"
#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

namespace {

// The configuration object a builder made.
class AdQualityConfig : public JavaInstance {
 public:
  explicit AdQualityConfig(std::string userId) : JavaInstance(AdQualitySdk::ConfigClassName), userId(std::move(userId)) {}
  std::string userId;
};

// setUserId returns the receiver itself, which needs shared_from_this, so a builder must be owned
// by a shared_ptr; the registered constructor ensures that with make_shared.
class AdQualityConfigBuilder : public JavaInstance, public std::enable_shared_from_this<AdQualityConfigBuilder> {
 public:
  AdQualityConfigBuilder() : JavaInstance(AdQualitySdk::BuilderClassName) {}
  std::string userId;
};

class AdQualityInstance : public JavaInstance {
 public:
  AdQualityInstance() : JavaInstance(AdQualitySdk::InstanceClassName) {}
};

// The mutex guards the fields below it. The instance is made once with the state and Reset leaves
// it alone, so getInstance returns the same object before and after a reset.
struct AdQualityState {
  std::mutex mutex;
  std::vector<AdQualityCall> calls;
  bool initialized = false;
  std::string userId;
  std::optional<std::string> failure;
  std::shared_ptr<AdQualityInstance> instance = std::make_shared<AdQualityInstance>();
};

AdQualityState& AdQuality() {
  static AdQualityState state;
  return state;
}

// Copies the failure under the lock and throws after releasing it. Call it before locking the
// state: std::mutex is not recursive, so calling it with the lock held would deadlock.
void ThrowIfBroken() {
  std::optional<std::string> failure;
  {
    std::lock_guard lock(AdQuality().mutex);
    failure = AdQuality().failure;
  }
  if (failure) throw AndroidJavaException(*failure, "ad quality SDK failure");
}

// A value that holds no string becomes "", so a missing user id or app key is recorded just like
// an empty one.
std::string TextOf(const JavaValue& value) {
  const std::string* text = value.AsString();
  return text ? *text : std::string();
}

[[noreturn]] void NullArgument(const char* what) { throw AndroidJavaException("java.lang.NullPointerException", what); }

struct AdSettingsState {
  std::mutex mutex;
  std::vector<DataProcessingOptionsCall> calls;
};

AdSettingsState& AdSettings() {
  static AdSettingsState state;
  return state;
}

void RegisterRuntimeClasses(JavaClassRegistry& registry) {
  JavaClass classClass(JavaClassObject::ClassName);
  // The handler keeps a reference to the registry, so the registry must outlive the registered
  // class. The lookup happens at call time, which lets forName find classes registered after this
  // one.
  classClass.AddStaticMethod("forName", {JavaTypeRef::String()}, JavaTypeRef::Object(JavaClassObject::ClassName),
                             [&registry](JavaArguments args) -> JavaValue {
                               const std::string* name = args[0].AsString();
                               if (!name) NullArgument("className");
                               // java.lang.String is a built-in kind of the bridge rather than a registered class.
                               if (*name != "java.lang.String" && !registry.Find(*name)) throw AndroidJavaException("java.lang.ClassNotFoundException", *name);
                               return JavaValue(std::shared_ptr<JavaInstance>(std::make_shared<JavaClassObject>(*name)));
                             });
  registry.Register(std::move(classClass));
  // Registered without constructors or methods: Java code gets its arrays from newInstance below,
  // and C++ handlers reach the elements through StringArray.
  registry.Register(JavaClass(StringArray::ClassName));
  JavaClass arrayClass("java.lang.reflect.Array");
  arrayClass.AddStaticMethod(
      "newInstance", {JavaTypeRef::Object(JavaClassObject::ClassName), JavaTypeRef::Int()}, JavaTypeRef::Object(),
      [](JavaArguments args) -> JavaValue {
        // The cast gives null both for a null argument and for an object that is not a
        // JavaClassObject, so both end in the NullPointerException.
        const auto component = std::dynamic_pointer_cast<JavaClassObject>(args[0].AsObject());
        if (!component) NullArgument("componentType");
        const std::int32_t length = args[1].AsInt();
        if (length < 0) throw AndroidJavaException("java.lang.NegativeArraySizeException", std::to_string(length));
        if (component->Name() != "java.lang.String") {
          throw AndroidJavaException("java.lang.UnsupportedOperationException",
                                     "arrays of " + component->Name() + " are not simulated");
        }
        // The negative check above must come first, since a length of -1 would turn into a huge
        // size_t here. A length of 3 gives three empty optionals, which stand for Java nulls.
        return JavaValue(std::shared_ptr<JavaInstance>(std::make_shared<StringArray>(static_cast<std::size_t>(length))));
      });
  registry.Register(std::move(arrayClass));
}

}  // namespace

std::vector<AdQualityCall> AdQualitySdk::Calls() {
  std::lock_guard lock(AdQuality().mutex);
  return AdQuality().calls;
}

bool AdQualitySdk::IsInitialized() {
  std::lock_guard lock(AdQuality().mutex);
  return AdQuality().initialized;
}

std::string AdQualitySdk::UserId() {
  std::lock_guard lock(AdQuality().mutex);
  return AdQuality().userId;
}

// Takes effect from the next ThrowIfBroken on, also for objects handed out earlier, because the
// handlers look the failure up on each call.
void AdQualitySdk::SetFailure(std::optional<std::string> javaExceptionClass) {
  std::lock_guard lock(AdQuality().mutex);
  AdQuality().failure = std::move(javaExceptionClass);
}

void AdQualitySdk::Reset() {
  std::lock_guard lock(AdQuality().mutex);
  AdQuality().calls.clear();
  AdQuality().initialized = false;
  AdQuality().userId.clear();
  AdQuality().failure.reset();
}

void AdQualitySdk::Register(JavaClassRegistry& registry) {
  // The config class has no constructor of its own; a config comes from the builder's build
  // method.
  registry.Register(JavaClass(ConfigClassName));

  JavaClass builder(BuilderClassName);
  builder.AddConstructor({}, [](JavaArguments) -> std::shared_ptr<JavaInstance> {
    ThrowIfBroken();
    return std::make_shared<AdQualityConfigBuilder>();
  });
  builder.AddMethodOf<AdQualityConfigBuilder>("setUserId", {JavaTypeRef::String()}, JavaTypeRef::Object(BuilderClassName),
                                              [](AdQualityConfigBuilder& self, JavaArguments args) -> JavaValue {
                                                self.userId = TextOf(args[0]);
                                                // The builder itself, as the Java builder returns `this`.
                                                return JavaValue(std::shared_ptr<JavaInstance>(self.shared_from_this()));
                                              });
  builder.AddMethodOf<AdQualityConfigBuilder>("build", {}, JavaTypeRef::Object(ConfigClassName),
                                              [](AdQualityConfigBuilder& self, JavaArguments) -> JavaValue {
                                                // The config gets its own copy of the user id. After
                                                // setUserId("a"), build and setUserId("b"), the
                                                // config already built still holds "a".
                                                return JavaValue(std::shared_ptr<JavaInstance>(
                                                    std::make_shared<AdQualityConfig>(self.userId)));
                                              });
  registry.Register(std::move(builder));

  JavaClass sdk(InstanceClassName);
  sdk.AddStaticMethod("getInstance", {}, JavaTypeRef::Object(InstanceClassName), [](JavaArguments) -> JavaValue {
    ThrowIfBroken();
    std::lock_guard lock(AdQuality().mutex);
    return JavaValue(std::shared_ptr<JavaInstance>(AdQuality().instance));
  });
  sdk.AddMethodOf<AdQualityInstance>(
      "initialize", {JavaTypeRef::Object(Activity::ClassName), JavaTypeRef::String(), JavaTypeRef::Object(ConfigClassName)},
      JavaTypeRef::Void(), [](AdQualityInstance&, JavaArguments args) -> JavaValue {
        ThrowIfBroken();
        const auto activity = args[0].AsObject();
        // A null config and an object of another type both fail here, before the state changes, so
        // a rejected call leaves no record. A null activity is accepted and recorded with an empty
        // class name.
        const auto config = std::dynamic_pointer_cast<AdQualityConfig>(args[2].AsObject());
        if (!config) NullArgument("config");
        std::lock_guard lock(AdQuality().mutex);
        AdQuality().initialized = true;
        // State and record are updated under one lock, so a reader on another thread cannot see
        // the new user id without its call entry.
        AdQuality().userId = config->userId;
        AdQuality().calls.push_back({"initialize", TextOf(args[1]), config->userId, activity ? activity->ClassName() : ""});
        return JavaValue();
      });
  sdk.AddMethodOf<AdQualityInstance>("changeUserId", {JavaTypeRef::String()}, JavaTypeRef::Void(),
                                     [](AdQualityInstance&, JavaArguments args) -> JavaValue {
                                       ThrowIfBroken();
                                       std::lock_guard lock(AdQuality().mutex);
                                       // Replaces the user id whether or not initialize ran, and
                                       // leaves the initialized flag as it is. The app key and
                                       // activity class are recorded empty, since this call has
                                       // neither.
                                       AdQuality().userId = TextOf(args[0]);
                                       AdQuality().calls.push_back({"changeUserId", "", TextOf(args[0]), ""});
                                       return JavaValue();
                                     });
  registry.Register(std::move(sdk));
}

std::vector<DataProcessingOptionsCall> FacebookAdSettings::Calls() {
  std::lock_guard lock(AdSettings().mutex);
  return AdSettings().calls;
}

void FacebookAdSettings::Reset() {
  std::lock_guard lock(AdSettings().mutex);
  AdSettings().calls.clear();
}

void FacebookAdSettings::Register(JavaClassRegistry& registry) {
  JavaClass settings(ClassName);
  settings.AddStaticMethod("setDataProcessingOptions", {StringArray::Type(), JavaTypeRef::Int(), JavaTypeRef::Int()},
                           JavaTypeRef::Void(), [](JavaArguments args) -> JavaValue {
                             const auto options = std::dynamic_pointer_cast<StringArray>(args[0].AsObject());
                             if (!options) NullArgument("dataProcessingOptions");
                             std::lock_guard lock(AdSettings().mutex);
                             // The record copies the elements, so later writes to the caller's
                             // array do not change it. An empty array is a valid request and is
                             // recorded as such; a null array was rejected above.
                             AdSettings().calls.push_back({options->Values(), args[1].AsInt(), args[2].AsInt()});
                             return JavaValue();
                           });
  registry.Register(std::move(settings));
}

void RegisterAdQualityClasses(JavaClassRegistry& registry) {
  RegisterRuntimeClasses(registry);
  AdQualitySdk::Register(registry);
  FacebookAdSettings::Register(registry);
}

}  // namespace Android::Java
