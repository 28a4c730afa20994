/*
 * Keeps load hooks in one process-wide list and runs or names those of a phase by filtering it, so
 * registration order holds within each phase.
 */
#include "Platform/Engine/LoadHooks.h"

#include <exception>

#include "Platform/Engine/World.h"

namespace Engine {

namespace {

struct Hook {
  LoadPhase phase;
  std::string name;
  std::function<void()> run;
};

std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}

}  // namespace

void LoadHooks::Register(LoadPhase phase, std::string name, std::function<void()> hook) {
  // An empty function is dropped here, since calling it in Run would throw std::bad_function_call.
  if (!hook) return;
  Hooks().push_back(Hook{phase, std::move(name), std::move(hook)});
}

void LoadHooks::Run(LoadPhase phase) {
  auto& hooks = Hooks();
  // By index, on a copy of each hook: a hook may register more.
  for (std::size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i].phase != phase) continue;
    // Register may reallocate the vector while the hook runs, which would destroy a function
    // called in place.
    auto run = hooks[i].run;
    try {
      run();
    } catch (...) {
      World::ReportException(std::current_exception(), nullptr);
    }
  }
}

std::vector<std::string> LoadHooks::Names(LoadPhase phase) {
  std::vector<std::string> names;
  for (const auto& hook : Hooks()) {
    if (hook.phase == phase) names.push_back(hook.name);
  }
  return names;
}

void LoadHooks::Clear() { Hooks().clear(); }

}  // namespace Engine
