/*
 * Registers Java classes whose method bodies are C++ lambdas, so calls over the bridge end in one
 * process-wide state block behind a single mutex. Analytics and crash calls are turned into JSON
 * text, stored, and optionally appended to a file; remote-configuration calls are noted by name
 * and answered through a listener. Answers follow one pattern: copy what is needed under the lock,
 * release it, then invoke the listener from a job on the Java thread. Without a listener the
 * answer is dropped silently, so it has to be set first. The public static functions read, replace
 * or clear the same state.
 */
#include "Platform/Android/Java/FirebaseClasses.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaProxy.h"
#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaThread.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Net/HttpWebRequest.h"
#include "Platform/Runtime/Net/HttpWebResponse.h"

namespace Android::Java {

namespace {

using Json = nlohmann::ordered_json;
using Values = std::map<std::string, std::string>;

constexpr const char* ThrowableClassName = "java.lang.Throwable";
constexpr const char* ExceptionClassName = "java.lang.Exception";
constexpr const char* ListClassName = "java.util.List";
constexpr const char* ArrayListClassName = "java.util.ArrayList";

// The entries are an ordered JSON object, so they keep the order of the puts; putting an existing
// key again replaces its value in its old position.
class Bundle : public JavaInstance {
 public:
  Bundle() : JavaInstance(FirebaseSimulation::BundleClassName) {}
  Json entries = Json::object();
};

class Throwable : public JavaInstance {
 public:
  Throwable(std::string className, std::optional<std::string> message) : JavaInstance(std::move(className)), message(std::move(message)) {}
  // Empty stands for a Java null message, which is distinct from a message with no characters.
  std::optional<std::string> message;
};

class JavaList : public JavaInstance {
 public:
  JavaList() : JavaInstance(ArrayListClassName) {}
  std::vector<JavaValue> items;
};

class RemoteConfigEntry : public JavaInstance {
 public:
  RemoteConfigEntry(std::string key, std::string value)
      : JavaInstance(FirebaseSimulation::RemoteConfigEntryClassName), key(std::move(key)), value(std::move(value)) {}
  std::string key;
  std::string value;
};

// The changed list exists from construction, while a null removed list is a meaningful value that
// reaches the caller as Java null.
class RemoteConfigData : public JavaInstance {
 public:
  RemoteConfigData() : JavaInstance(FirebaseSimulation::RemoteConfigDataClassName) {}
  bool fetched = false;
  std::shared_ptr<JavaList> changed = std::make_shared<JavaList>();
  std::shared_ptr<JavaList> removed;
};

class LibraryInstance : public JavaInstance {
 public:
  explicit LibraryInstance(const char* className) : JavaInstance(className) {}
};

// Every access from the functions below holds the mutex. It is not recursive, so no listener may
// be invoked while it is held.
struct State {
  std::mutex mutex;
  FirebaseSimulation::Settings settings;
  FirebaseSimulation::RemoteSettings remote;
  std::vector<FirebaseCall> analytics;
  std::vector<FirebaseCall> crashlytics;
  std::vector<std::string> remoteCalls;
  std::vector<std::thread::id> fetchThreads;
  std::shared_ptr<AndroidJavaProxy> analyticsListener;
  std::shared_ptr<AndroidJavaProxy> remoteListener;
  // The values of the last successful read, compared by the next fetch. A failed read leaves them
  // as they were.
  std::optional<Values> lastAnswer;
  // The two instances are made once and survive Reset(), so getInstance() keeps returning the same
  // object.
  std::shared_ptr<LibraryInstance> analyticsInstance = std::make_shared<LibraryInstance>(FirebaseSimulation::AnalyticsClassName);
  std::shared_ptr<LibraryInstance> remoteInstance = std::make_shared<LibraryInstance>(FirebaseSimulation::RemoteConfigClassName);
};

// The local static is built on first use, and the language makes that safe when several threads
// arrive together.
State& Sim() {
  static State state;
  return state;
}

// Turns one bridge value into JSON text. The result has to be parseable, because Record and the
// Bundle put methods parse it back.
std::string ArgumentJson(const JavaValue& value) {
  // Null is handled before the switch, so the string case below can dereference its pointer.
  if (value.IsNull()) return "null";
  switch (value.Type()) {
    case JavaType::Boolean:
      return value.AsBoolean() ? "true" : "false";
    case JavaType::Int:
      return std::to_string(value.AsInt());
    case JavaType::Long:
      return std::to_string(value.AsLong());
    case JavaType::Float:
      // The float is widened to double before printing, so 0.1f gives 0.10000000149011612. NaN and
      // infinity are dumped as null.
      return Json(value.AsFloat()).dump();
    case JavaType::Double:
      return Json(value.AsDouble()).dump();
    case JavaType::String:
      // Dumping through the JSON type adds the quotes and escapes: a"b becomes "a\"b".
      return Json(*value.AsString()).dump();
    case JavaType::Object: {
      const auto object = value.AsObject();
      // Bundles and throwables are written with their contents; any other object is reduced to its
      // class name as a JSON string.
      if (const auto bundle = std::dynamic_pointer_cast<Bundle>(object)) return bundle->entries.dump();
      if (const auto throwable = std::dynamic_pointer_cast<Throwable>(object)) {
        Json json{{"class", throwable->ClassName()}, {"message", throwable->message ? Json(*throwable->message) : Json()}};
        return json.dump();
      }
      return Json(object->ClassName()).dump();
    }
    default:
      return "null";
  }
}

// Stores a call in the analytics or crash list and then, if enabled, appends it to that list's
// file. The arguments are converted before the lock is taken, and the in-memory entry is made even
// when nothing is written.
void Record(bool analytics, std::string method, JavaArguments args) {
  FirebaseCall call{std::move(method), {}};
  for (const JavaValue& value : args) call.arguments.push_back(ArgumentJson(value));
  bool write = false;
  {
    std::lock_guard lock(Sim().mutex);
    (analytics ? Sim().analytics : Sim().crashlytics).push_back(call);
    write = Sim().settings.writeFiles;
    if (!write) return;
    // The line is written under the lock, so lines of two threads never interleave.
    Json line{{"call", call.method}, {"args", Json::array()}};
    // Each argument is parsed back so that it nests as a value instead of a quoted string:
    // logEvent("a", {n:1}) gives {"call":"logEvent","args":["a",{"n":1}]}.
    for (const std::string& argument : call.arguments) line["args"].push_back(Json::parse(argument));
    const std::string directory = Engine::Application::PersistentDataPath();
    if (directory.empty()) return;
    // The file is opened for each call in append mode. The stream is destroyed before the lock, so
    // the line is flushed before another thread can write.
    std::ofstream out(std::filesystem::path(directory) /
                          (analytics ? FirebaseSimulation::AnalyticsFileName : FirebaseSimulation::CrashlyticsFileName),
                      std::ios::app);
    out << line.dump() << "\n";
  }
}

// Null passes through as an empty proxy, which callers use to clear a listener; a non-null value
// that is not a proxy throws.
std::shared_ptr<AndroidJavaProxy> RequireProxy(const JavaValue& value) {
  auto proxy = AsProxy(value);
  if (!proxy && !value.IsNull()) throw AndroidJavaException("java.lang.ClassCastException", value.Descriptor());
  return proxy;
}

// The values object of a JSON text; none when it is not an object.
std::optional<Values> ParseValues(const std::string& text) {
  // The last argument turns off exceptions, so malformed text yields a discarded value that is
  // tested on the next line.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  Values values;
  // Strings are taken without their quotes and everything else as compact JSON:
  // {"a":"x","b":{"c":1}} gives a = x and b = {"c":1}.
  for (const auto& [key, value] : json.items()) values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return values;
}

// What the server holds now; none when it cannot be read.
std::optional<Values> ReadServer(const FirebaseSimulation::RemoteSettings& remote) {
  // The file takes precedence over the endpoint, and the endpoint over the in-memory values. A
  // configured source that fails returns none here and does not fall back to the next one.
  if (remote.valuesFile) {
    std::ifstream in(*remote.valuesFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return ParseValues(text.str());
  }
  if (remote.endpoint) {
    try {
      auto request = std::make_shared<System::Net::HttpWebRequest>(*remote.endpoint);
      // The request runs inside a job on the Java thread and occupies it until it ends, so both
      // timeouts limit how long other posted answers can be held up.
      request->SetTimeout(10000);
      request->SetReadWriteTimeout(10000);
      const auto response = request->GetResponse();
      if (response->StatusCode() != 200) return std::nullopt;
      return ParseValues(response->ReadToEnd());
    } catch (const std::exception&) {
      // A failed request becomes an empty result, which Fetch reports as FetchFailed; otherwise
      // the exception would leave the posted job.
      return std::nullopt;
    }
  }
  // An empty map still counts as set, so it gives a successful answer with no entries rather than
  // the default below.
  if (remote.values) return remote.values;
  return Values{{"CORE_CONFIG_DIFF", ""}};
}

// Builds the object handed to the listener. No removed argument leaves that list null, whereas an
// empty vector produces an empty list.
std::shared_ptr<RemoteConfigData> MakeData(bool fetched, const std::vector<std::pair<std::string, std::string>>& changed,
                                           const std::optional<std::vector<std::string>>& removed) {
  auto data = std::make_shared<RemoteConfigData>();
  data->fetched = fetched;
  for (const auto& [key, value] : changed) {
    // Changed entries are stored as objects and the removed keys below as strings, so one list
    // type carries both kinds of element.
    data->changed->items.emplace_back(std::shared_ptr<JavaInstance>(std::make_shared<RemoteConfigEntry>(key, value)));
  }
  if (removed) {
    data->removed = std::make_shared<JavaList>();
    for (const std::string& key : *removed) data->removed->items.emplace_back(key);
  }
  return data;
}

// Notes the call and its thread, copies the server settings, and leaves the reading to a posted
// job. Because of the copy, a later SetRemoteSettings does not affect a fetch already under way.
void Fetch() {
  FirebaseSimulation::RemoteSettings remote;
  bool answer = true;
  {
    std::lock_guard lock(Sim().mutex);
    Sim().remoteCalls.push_back("fetch");
    Sim().fetchThreads.push_back(std::this_thread::get_id());
    remote = Sim().remote;
    answer = Sim().settings.answerFetch;
  }
  // The call has been recorded by now; with answers switched off no job is posted and the listener
  // hears nothing.
  if (!answer) return;
  // The round trip to the server runs on the Java thread, as the library's own request does.
  JavaThread::Post([remote] {
    // Reading happens without the lock, since a slow file or request would otherwise block every
    // other user of the state.
    const std::optional<Values> values = ReadServer(remote);
    std::shared_ptr<AndroidJavaProxy> listener;
    std::shared_ptr<RemoteConfigData> data;
    {
      std::lock_guard lock(Sim().mutex);
      // The listener is looked up when the answer is ready, not when fetch() was called, so one
      // set in between receives it.
      listener = Sim().remoteListener;
      if (values) {
        // For successive answers {A:1}, {A:1}, {A:2} this gives true, false, true.
        const bool fetched = !Sim().lastAnswer || *Sim().lastAnswer != *values;
        Sim().lastAnswer = values;
        data = MakeData(fetched, {values->begin(), values->end()}, std::nullopt);
      }
    }
    if (!listener) return;
    if (data) {
      // The lock is released by now, so the handler may call fetch() or another of these methods
      // without deadlocking.
      listener->Invoke("FetchSucceeded", {JavaValue(std::shared_ptr<JavaInstance>(data))});
    } else {
      listener->Invoke("FetchFailed", {});
    }
  });
}

void RegisterRuntimeClasses(JavaClassRegistry& registry) {
  JavaClass bundle(FirebaseSimulation::BundleClassName);
  bundle.AddConstructor({}, [](JavaArguments) { return std::make_shared<Bundle>(); });
  // Adds one put overload for a value type. It holds the class by reference, so all uses must come
  // before the class is moved into the registry.
  const auto put = [&bundle](const char* name, JavaTypeRef type) {
    bundle.AddMethodOf<Bundle>(name, {JavaTypeRef::String(), type}, JavaTypeRef::Void(), [](Bundle& self, JavaArguments args) {
      const std::string* key = args[0].AsString();
      // Going through JSON text keeps the value's kind: putInt("n", 3) stores the number 3 and
      // putString("s", null) stores null. A null key is stored under the empty name.
      self.entries[key ? *key : std::string()] = Json::parse(ArgumentJson(args[1]));
      return JavaValue();
    });
  };
  put("putString", JavaTypeRef::String());
  put("putInt", JavaTypeRef::Int());
  put("putLong", JavaTypeRef::Long());
  put("putFloat", JavaTypeRef::Float());
  put("putDouble", JavaTypeRef::Double());
  put("putBoolean", JavaTypeRef::Boolean());
  registry.Register(std::move(bundle));

  for (const char* name : {ThrowableClassName, ExceptionClassName}) {
    // This compares pointers, not text. It works because the loop takes its names from the same
    // constants.
    JavaClass cls(name, name == ThrowableClassName ? "java.lang.Object" : ThrowableClassName);
    // The constructor lambda copies this name into each object, which is how one C++ type serves
    // both Java classes.
    const std::string className = name;
    cls.AddConstructor({JavaTypeRef::String()}, [className](JavaArguments args) {
      const std::string* message = args[0].AsString();
      return std::make_shared<Throwable>(className, message ? std::optional<std::string>(*message) : std::nullopt);
    });
    // Declared on the base class alone; Exception names Throwable as its superclass instead of
    // declaring the method again.
    if (name == ThrowableClassName) {
      cls.AddMethodOf<Throwable>("getMessage", {}, JavaTypeRef::String(), [](Throwable& self, JavaArguments) {
        return self.message ? JavaValue(*self.message) : JavaValue();
      });
    }
    registry.Register(std::move(cls));
  }

  // Registered without a superclass or methods: it is the type that ArrayList implements and that
  // the data getters declare as their result.
  JavaClass list(ListClassName, "");
  registry.Register(std::move(list));
  JavaClass arrayList(ArrayListClassName);
  arrayList.AddInterface(ListClassName);
  arrayList.AddMethodOf<JavaList>("size", {}, JavaTypeRef::Int(),
                                  [](JavaList& self, JavaArguments) { return JavaValue(static_cast<std::int32_t>(self.items.size())); });
  const auto get = [](JavaList& self, JavaArguments args) -> JavaValue {
    const std::int32_t index = args[0].AsInt();
    // The negative test comes before the cast to an unsigned type. With two items, index 2 throws
    // "Index: 2, Size: 2".
    if (index < 0 || static_cast<std::size_t>(index) >= self.items.size()) {
      throw AndroidJavaException("java.lang.IndexOutOfBoundsException",
                                 "Index: " + std::to_string(index) + ", Size: " + std::to_string(self.items.size()));
    }
    return self.items[static_cast<std::size_t>(index)];
  };
  // The bridge asks for the element's own kind: objects, or the strings of a List<String>.
  arrayList.AddMethodOf<JavaList>("get", {JavaTypeRef::Int()}, JavaTypeRef::Object(), get);
  arrayList.AddMethodOf<JavaList>("get", {JavaTypeRef::Int()}, JavaTypeRef::String(), get);
  registry.Register(std::move(arrayList));
}

void RegisterAnalytics(JavaClassRegistry& registry) {
  JavaClass analytics(FirebaseSimulation::AnalyticsClassName);
  analytics.AddStaticMethod("getInstance", {}, JavaTypeRef::Object(FirebaseSimulation::AnalyticsClassName), [](JavaArguments) {
    std::lock_guard lock(Sim().mutex);
    return JavaValue(std::shared_ptr<JavaInstance>(Sim().analyticsInstance));
  });
  analytics.AddMethodOf<LibraryInstance>(
      "setEngineProxyListener", {JavaTypeRef::Object(FirebaseSimulation::AnalyticsListenerName)}, JavaTypeRef::Void(),
      [](LibraryInstance&, JavaArguments args) {
        // The argument is checked before the lock and the assignment, so a wrong type throws and
        // leaves the previous listener in place.
        auto proxy = RequireProxy(args[0]);
        std::lock_guard lock(Sim().mutex);
        Sim().analyticsListener = std::move(proxy);
        return JavaValue();
      });
  // Listener and id are both captured at the call, so changing either afterwards does not alter an
  // answer already posted.
  analytics.AddMethodOf<LibraryInstance>("getAppInstanceId", {}, JavaTypeRef::Void(), [](LibraryInstance&, JavaArguments) {
    std::shared_ptr<AndroidJavaProxy> listener;
    std::string id;
    {
      std::lock_guard lock(Sim().mutex);
      if (!Sim().settings.answerAppInstanceId) return JavaValue();
      listener = Sim().analyticsListener;
      id = Sim().settings.appInstanceId;
    }
    if (listener) JavaThread::Post([listener, id] { listener->Invoke("AppInstanceIdReceived", {JavaValue(id)}); });
    return JavaValue();
  });
  // Registers a static method that does nothing but record itself. The inner lambda keeps the name
  // as a bare pointer, so callers must pass a string literal or other text of static lifetime.
  const auto recorded = [&analytics](const char* name, std::vector<JavaTypeRef> parameters) {
    analytics.AddStaticMethod(name, std::move(parameters), JavaTypeRef::Void(), [name](JavaArguments args) {
      Record(true, name, args);
      return JavaValue();
    });
  };
  recorded("logEvent", {JavaTypeRef::String()});
  // Both overloads are recorded as logEvent; the number of arguments tells them apart.
  recorded("logEvent", {JavaTypeRef::String(), JavaTypeRef::Object(FirebaseSimulation::BundleClassName)});
  recorded("setConsent", {JavaTypeRef::Boolean()});
  recorded("setUserId", {JavaTypeRef::String()});
  recorded("setUserProperty", {JavaTypeRef::String(), JavaTypeRef::String()});
  recorded("setSessionTimeoutDuration", {JavaTypeRef::Long()});
  registry.Register(std::move(analytics));
}

void RegisterCrashlytics(JavaClassRegistry& registry) {
  JavaClass crashlytics(FirebaseSimulation::CrashlyticsClassName);
  const auto recorded = [&crashlytics](const char* name, std::vector<JavaTypeRef> parameters) {
    crashlytics.AddStaticMethod(name, std::move(parameters), JavaTypeRef::Void(), [name](JavaArguments args) {
      Record(false, name, args);
      return JavaValue();
    });
  };
  // One overload for each value type, all recorded under the same name. The JSON kind of the
  // second argument shows which was called, such as 1 against true.
  for (JavaTypeRef value : {JavaTypeRef::String(), JavaTypeRef::Int(), JavaTypeRef::Float(), JavaTypeRef::Boolean()}) {
    recorded("setCustomKey", {JavaTypeRef::String(), value});
  }
  recorded("logMessage", {JavaTypeRef::String()});
  recorded("setUserId", {JavaTypeRef::String()});
  // The parameter is the base class; the record carries the object's own class, as in
  // {"class":"java.lang.Exception","message":"x"}.
  recorded("logException", {JavaTypeRef::Object(ThrowableClassName)});
  recorded("setCrashlyticsCollectionEnabled", {JavaTypeRef::Boolean()});
  registry.Register(std::move(crashlytics));
}

void RegisterRemoteConfig(JavaClassRegistry& registry) {
  JavaClass entry(FirebaseSimulation::RemoteConfigEntryClassName);
  entry.AddFieldOf<RemoteConfigEntry>("key", JavaTypeRef::String(), [](RemoteConfigEntry& self) { return JavaValue(self.key); });
  entry.AddFieldOf<RemoteConfigEntry>("value", JavaTypeRef::String(),
                                      [](RemoteConfigEntry& self) { return JavaValue(self.value); });
  registry.Register(std::move(entry));

  JavaClass data(FirebaseSimulation::RemoteConfigDataClassName);
  data.AddFieldOf<RemoteConfigData>("fetched", JavaTypeRef::Boolean(), [](RemoteConfigData& self) { return JavaValue(self.fetched); });
  data.AddMethodOf<RemoteConfigData>("getChangedEntries", {}, JavaTypeRef::Object(ListClassName), [](RemoteConfigData& self, JavaArguments) {
    return JavaValue(std::shared_ptr<JavaInstance>(self.changed));
  });
  data.AddMethodOf<RemoteConfigData>("getRemovedEntries", {}, JavaTypeRef::Object(ListClassName), [](RemoteConfigData& self, JavaArguments) {
    // A default-made value is the Java null that tells the caller no removed list was supplied.
    return self.removed ? JavaValue(std::shared_ptr<JavaInstance>(self.removed)) : JavaValue();
  });
  registry.Register(std::move(data));

  JavaClass wrapper(FirebaseSimulation::RemoteConfigClassName);
  wrapper.AddStaticMethod("getInstance", {}, JavaTypeRef::Object(FirebaseSimulation::RemoteConfigClassName), [](JavaArguments) {
    std::lock_guard lock(Sim().mutex);
    return JavaValue(std::shared_ptr<JavaInstance>(Sim().remoteInstance));
  });
  wrapper.AddMethodOf<LibraryInstance>("setEngineProxyListener",
                                       {JavaTypeRef::Object(FirebaseSimulation::RemoteConfigListenerName)}, JavaTypeRef::Void(),
                                       [](LibraryInstance&, JavaArguments args) {
                                         auto proxy = RequireProxy(args[0]);
                                         std::lock_guard lock(Sim().mutex);
                                         Sim().remoteCalls.push_back("setEngineProxyListener");
                                         Sim().remoteListener = std::move(proxy);
                                         return JavaValue();
                                       });
  // The interval appears in the recorded text and has no other effect: Fetch does not consult it,
  // so fetches are not throttled. The listener is captured now, unlike in Fetch.
  wrapper.AddMethodOf<LibraryInstance>("initialize", {JavaTypeRef::Long()}, JavaTypeRef::Void(), [](LibraryInstance&, JavaArguments args) {
    std::shared_ptr<AndroidJavaProxy> listener;
    {
      std::lock_guard lock(Sim().mutex);
      Sim().remoteCalls.push_back("initialize(" + std::to_string(args[0].AsLong()) + ")");
      if (!Sim().settings.answerInitialize) return JavaValue();
      listener = Sim().remoteListener;
    }
    if (listener) JavaThread::Post([listener] { listener->Invoke("InitializeSucceeded", {}); });
    return JavaValue();
  });
  wrapper.AddMethodOf<LibraryInstance>("fetch", {}, JavaTypeRef::Void(), [](LibraryInstance&, JavaArguments) {
    Fetch();
    return JavaValue();
  });
  registry.Register(std::move(wrapper));
}

}  // namespace

FirebaseSimulation::Settings FirebaseSimulation::GetSettings() {
  std::lock_guard lock(Sim().mutex);
  return Sim().settings;
}

// Replaces the whole struct, so changing one flag means starting from the result of GetSettings().
void FirebaseSimulation::SetSettings(Settings settings) {
  std::lock_guard lock(Sim().mutex);
  Sim().settings = std::move(settings);
}

FirebaseSimulation::RemoteSettings FirebaseSimulation::GetRemoteSettings() {
  std::lock_guard lock(Sim().mutex);
  return Sim().remote;
}

void FirebaseSimulation::SetRemoteSettings(RemoteSettings settings) {
  std::lock_guard lock(Sim().mutex);
  Sim().remote = std::move(settings);
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<FirebaseCall> FirebaseSimulation::AnalyticsCalls() {
  std::lock_guard lock(Sim().mutex);
  return Sim().analytics;
}

std::vector<FirebaseCall> FirebaseSimulation::CrashlyticsCalls() {
  std::lock_guard lock(Sim().mutex);
  return Sim().crashlytics;
}

std::vector<std::string> FirebaseSimulation::RemoteConfigCalls() {
  std::lock_guard lock(Sim().mutex);
  return Sim().remoteCalls;
}

std::vector<std::thread::id> FirebaseSimulation::FetchThreads() {
  std::lock_guard lock(Sim().mutex);
  return Sim().fetchThreads;
}

// Sends the given entries with fetched set to true. It leaves the remembered answer alone, so the
// next fetch is still compared with the last fetched values.
bool FirebaseSimulation::PushUpdate(std::vector<std::pair<std::string, std::string>> changed,
                                    std::optional<std::vector<std::string>> removed) {
  std::shared_ptr<AndroidJavaProxy> listener;
  {
    std::lock_guard lock(Sim().mutex);
    listener = Sim().remoteListener;
  }
  if (!listener) return false;
  auto data = MakeData(true, changed, removed);
  JavaThread::Post([listener, data] { listener->Invoke("UpdateValues", {JavaValue(std::shared_ptr<JavaInstance>(data))}); });
  return true;
}

// Jobs already posted are not cancelled. An initialize or push answer holds its own listener and
// still arrives, while a pending fetch looks the listener up later and finds none unless a new one
// was set.
void FirebaseSimulation::Reset() {
  std::lock_guard lock(Sim().mutex);
  Sim().settings = {};
  Sim().remote = {};
  Sim().analytics.clear();
  Sim().crashlytics.clear();
  Sim().remoteCalls.clear();
  Sim().fetchThreads.clear();
  Sim().analyticsListener.reset();
  Sim().remoteListener.reset();
  Sim().lastAnswer.reset();
}

// The runtime classes go first; the library classes name Bundle, Throwable and List in their
// signatures.
void RegisterFirebaseClasses(JavaClassRegistry& registry) {
  RegisterRuntimeClasses(registry);
  RegisterAnalytics(registry);
  RegisterCrashlytics(registry);
  RegisterRemoteConfig(registry);
}

}  // namespace Android::Java
