#pragma once
// The engine's Java player class, "com.velmarin.engine.EnginePlayer": its static field
// "currentActivity" is the activity the game runs in. At start it is a fresh activity;
// tests replace it, or set none (a game started without an activity).
//
// Java: the class with the static field "currentActivity" (read with `CurrentActivity()`
// on this side until the bridge reads static fields).

#include <memory>

#include "Platform/Android/Java/Activity.h"

namespace Android::Java {

class EnginePlayer {
 public:
  static constexpr const char* ClassName = "com.velmarin.engine.EnginePlayer";

  // Null when there is none.
  static std::shared_ptr<Activity> CurrentActivity();
  static void SetCurrentActivity(std::shared_ptr<Activity> activity);

  static void Register(JavaClassRegistry& registry);
};

}  // namespace Android::Java
