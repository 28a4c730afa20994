#pragma once
// android.app.Activity: the game's activity, a Context (its system services). The engine's
// player class holds the current one (EnginePlayer).

#include "Platform/Android/Java/Context.h"

namespace Android::Java {

class Activity : public Context {
 public:
  static constexpr const char* ClassName = "android.app.Activity";

  Activity();

  static void Register(JavaClassRegistry& registry);
};

}  // namespace Android::Java
