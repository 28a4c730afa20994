/*
 * Simulates a consent dialog whose user answers at once with a preset choice. Each show call picks
 * its answer from the scripted queue or from that choice and the stored file, records the call,
 * and posts the answer to the listener through JavaThread. One mutex guards the shared state and
 * is held while the choice file is read or written, so concurrent shows cannot interleave there.
 * It is released before the answer is posted.
 */
#include "Platform/Android/Java/CoreUsercentrics.h"

#include <deque>
#include <filesystem>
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

namespace Android::Java {

namespace {

class CoreUsercentricsInstance : public JavaInstance {
 public:
  CoreUsercentricsInstance() : JavaInstance(CoreUsercentrics::ClassName) {}
};

// The defaults describe a user who accepts all the default templates. Scripted answers are used up
// in the order they were added, one for each show.
struct PlatformState {
  std::mutex mutex;
  bool granted = true;
  std::vector<std::string> templates = CoreUsercentrics::DefaultTemplates();
  std::deque<CoreUsercentrics::Answer> scripted;
  std::vector<CoreUsercentrics::Call> calls;
  std::shared_ptr<CoreUsercentricsInstance> instance = std::make_shared<CoreUsercentricsInstance>();
};

PlatformState& State() {
  static PlatformState state;
  return state;
}

// Without a persistent data path the result is empty, which the read and store functions treat as
// having no storage.
std::filesystem::path StorePath() {
  const std::string root = ::Engine::Application::PersistentDataPath();
  if (root.empty()) return {};
  return std::filesystem::path(root) / CoreUsercentrics::StoreFileName;
}

// The stored choice, none when nothing (readable) is stored.
std::optional<bool> ReadStoredChoice(const std::filesystem::path& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path);
  if (!in) return std::nullopt;
  // With exceptions turned off, broken JSON yields a discarded value. That value is not an object,
  // so the check below reports it as no stored choice.
  const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
  if (!stored.is_object() || !stored.contains("granted") || !stored["granted"].is_boolean()) return std::nullopt;
  return stored["granted"].get<bool>();
}

void StoreChoice(const std::filesystem::path& path, bool granted, const std::vector<std::string>& templates) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  // The text goes to a temporary file that is closed by the block's end and then renamed over the
  // old one, so a write that fails at a check below leaves the previous choice in place. Errors
  // are not reported, and the show still delivers its answer.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return;
    out << nlohmann::json{{"granted", granted}, {"templates", templates}}.dump();
    if (!out) return;
  }
  std::filesystem::rename(temporary, path, ignored);
}

std::string AnswerJson(bool granted, const std::vector<std::string>& templates, bool shouldCollectConsent) {
  nlohmann::json consents = nlohmann::json::array();
  // The one choice applies to each template: with ids "a" and "b" and a refusal, both entries get
  // status false.
  for (const std::string& id : templates) consents.push_back({{"templateId", id}, {"status", granted}});
  return nlohmann::json{{"consents", consents}, {"shouldCollectConsent", shouldCollectConsent}}.dump();
}

// The task holds the listener and the answer by value, so both live until it has run. An error
// wins over JSON, and an answer with neither sends a Java null to ResponseReceived.
void Deliver(const std::shared_ptr<AndroidJavaProxy>& listener, CoreUsercentrics::Answer answer) {
  JavaThread::Post([listener, answer = std::move(answer)] {
    if (answer.error) {
      listener->Invoke("ResponseFailed", {JavaValue(*answer.error)});
    } else {
      listener->Invoke("ResponseReceived", {answer.json ? JavaValue(*answer.json) : JavaValue()});
    }
  });
}

// One show: a scripted answer, the stored choice, or the user's answer to the dialog.
void Show(JavaArguments args, CoreUsercentrics::Call call, bool firstLayer) {
  // Checked before the state is touched, so a call with a null or non-proxy listener uses up no
  // scripted answer and leaves no record.
  const auto listener = AsProxy(args[0]);
  if (!listener) throw AndroidJavaException("java.lang.NullPointerException", "listener");
  const std::filesystem::path path = StorePath();
  PlatformState& s = State();
  std::unique_lock lock(s.mutex);
  CoreUsercentrics::Answer answer;
  // A scripted answer counts as shown and bypasses the choice file: it is neither read nor
  // written.
  if (!s.scripted.empty()) {
    answer = std::move(s.scripted.front());
    s.scripted.pop_front();
    call.shown = true;
  } else {
    const bool granted = s.granted;
    const std::vector<std::string> templates = s.templates;
    // An empty optional does not equal any bool, so with nothing stored the dialog is shown. If
    // true is stored and the user's choice is true, an unforced first layer stays hidden and
    // shouldCollectConsent is false; once the choice becomes false, it is shown and the file
    // rewritten.
    const bool fromStore = firstLayer && !call.forcePopupDisplay && ReadStoredChoice(path) == granted;
    call.shown = !fromStore;
    if (!fromStore) StoreChoice(path, granted, templates);
    answer.json = AnswerJson(granted, templates, !fromStore);
  }
  s.calls.push_back(std::move(call));
  // Unlocks first, so a listener that calls back into this class does not meet a mutex still held
  // here.
  lock.unlock();
  Deliver(listener, std::move(answer));
}

}  // namespace

std::vector<std::string> CoreUsercentrics::DefaultTemplates() {
  // The publisher's settings: analytics and crash reporting, personalised ads, the social
  // network, the mediation network.
  return {"42vRvlulK96R-F", "GqhZxB-iiydzEk", "ocv9HNX_g", "kYgzAeUbd"};
}

void CoreUsercentrics::Register(JavaClassRegistry& registry) {
  JavaClass cls(ClassName);
  cls.AddStaticMethod("getInstance", {}, JavaTypeRef::Object(ClassName), [](JavaArguments) -> JavaValue {
    std::lock_guard lock(State().mutex);
    return JavaValue(std::shared_ptr<JavaInstance>(State().instance));
  });
  cls.AddMethod("showFirstLayerIfNeeded",
                {JavaTypeRef::Object(ListenerInterface), JavaTypeRef::Boolean(), JavaTypeRef::Int(), JavaTypeRef::Boolean()},
                JavaTypeRef::Void(), [](JavaInstance&, JavaArguments args) -> JavaValue {
                  // The last field, shown, is a placeholder that Show fills in.
                  Call call{"showFirstLayerIfNeeded", args[1].AsBoolean(), args[2].AsInt(), args[3].AsBoolean(), false};
                  Show(args, std::move(call), true);
                  return JavaValue();
                });
  cls.AddMethod("showSecondLayer", {JavaTypeRef::Object(ListenerInterface), JavaTypeRef::Boolean()}, JavaTypeRef::Void(),
                [](JavaInstance&, JavaArguments args) -> JavaValue {
                  // The second layer has no such integer or force argument, so 0 and false are
                  // recorded.
                  Call call{"showSecondLayer", args[1].AsBoolean(), 0, false, false};
                  Show(args, std::move(call), false);
                  return JavaValue();
                });
  registry.Register(std::move(cls));
}

void CoreUsercentrics::SetUserChoice(bool granted) {
  std::lock_guard lock(State().mutex);
  State().granted = granted;
}

bool CoreUsercentrics::UserChoice() {
  std::lock_guard lock(State().mutex);
  return State().granted;
}

void CoreUsercentrics::SetTemplates(std::vector<std::string> templateIds) {
  std::lock_guard lock(State().mutex);
  State().templates = std::move(templateIds);
}

void CoreUsercentrics::ScriptAnswer(Answer answer) {
  std::lock_guard lock(State().mutex);
  State().scripted.push_back(std::move(answer));
}

std::vector<CoreUsercentrics::Call> CoreUsercentrics::Calls() {
  std::lock_guard lock(State().mutex);
  return State().calls;
}

void CoreUsercentrics::Reset() {
  // Leaves the choice file in place, so a stored acceptance can still keep the next first layer
  // hidden after a reset.
  std::lock_guard lock(State().mutex);
  State().granted = true;
  State().templates = DefaultTemplates();
  State().scripted.clear();
  State().calls.clear();
}

}  // namespace Android::Java
