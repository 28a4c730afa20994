/*
 * Stands in for the store with static Java methods that only take notes. Each registered lambda
 * converts its arguments with Text and passes them to Note, which appends to one process-wide
 * record; Calls and ClearCalls work on that record under the same mutex. Register leaves the
 * record alone, so registering again keeps earlier calls.
 */
#include "Platform/Android/Java/CrossPromotionStore.h"

#include <mutex>

#include "Platform/Android/Java/Activity.h"
#include "Platform/Android/Java/Context.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Android/Java/EnginePlayer.h"
#include "Platform/Android/Java/PackageManager.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

namespace {

struct Record {
  std::mutex mutex;
  std::vector<CrossPromotionStore::Call> calls;
};

Record& State() {
  static Record record;
  return record;
}

// A value that holds no string becomes nullopt, which keeps it apart from an empty string in the
// record.
std::optional<std::string> Text(const JavaValue& value) {
  const std::string* text = value.AsString();
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

void Note(std::string method, std::optional<std::string> first, std::optional<std::string> second) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.calls.push_back({std::move(method), std::move(first), std::move(second)});
}

}  // namespace

std::vector<CrossPromotionStore::Call> CrossPromotionStore::Calls() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The copy is made while the lock is held, so calls noted later do not change what the caller
  // got.
  return s.calls;
}

void CrossPromotionStore::ClearCalls() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.calls.clear();
}

void CrossPromotionStore::Register(JavaClassRegistry& registry) {
  JavaClass cls(ClassName);
  cls.AddStaticMethod("Open", {JavaTypeRef::String(), JavaTypeRef::String()}, JavaTypeRef::Void(),
                      [](JavaArguments args) {
                        Note("Open", Text(args[0]), Text(args[1]));
                        return JavaValue();
                      });
  cls.AddStaticMethod("OpenAppDirectly", {JavaTypeRef::String()}, JavaTypeRef::Void(), [](JavaArguments args) {
    // The Java method has one parameter; second stays nullopt to show that there was none.
    Note("OpenAppDirectly", Text(args[0]), std::nullopt);
    return JavaValue();
  });
  registry.Register(std::move(cls));
}

void RegisterCrossPromotionClasses(JavaClassRegistry& registry) {
  Context::Register(registry);
  Activity::Register(registry);
  EnginePlayer::Register(registry);
  Intent::Register(registry);
  PackageManager::Register(registry);
  CrossPromotionStore::Register(registry);
  CrossPromotionWebViews::Register(registry);
}

}  // namespace Android::Java
