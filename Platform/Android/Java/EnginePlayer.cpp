/*
 * Keeps one mutex-guarded current activity, created on first access, and hands out shared
 * pointers, so an activity a caller already holds survives a later SetCurrentActivity.
 */
#include "Platform/Android/Java/EnginePlayer.h"

#include <mutex>

#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

namespace {
struct Current {
  std::mutex mutex;
  std::shared_ptr<Activity> activity = std::make_shared<Activity>();
};

Current& State() {
  static Current current;
  return current;
}
}  // namespace

std::shared_ptr<Activity> EnginePlayer::CurrentActivity() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.activity;
}

void EnginePlayer::SetCurrentActivity(std::shared_ptr<Activity> activity) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.activity = std::move(activity);
}

// Adds the bare class name, with no methods or fields.
void EnginePlayer::Register(JavaClassRegistry& registry) { registry.Register(JavaClass(ClassName)); }

}  // namespace Android::Java
