/*
 * Fills a registry with the classes the vibration bridge needs by calling each one's own Register.
 */
#include "Platform/Android/Java/VibratorClasses.h"

#include "Platform/Android/Java/Activity.h"
#include "Platform/Android/Java/BuildVersion.h"
#include "Platform/Android/Java/Context.h"
#include "Platform/Android/Java/EnginePlayer.h"
#include "Platform/Android/Java/PrimitiveArray.h"
#include "Platform/Android/Java/VibrationEffect.h"
#include "Platform/Android/Java/Vibrator.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

// The registry stores superclasses as names and resolves them at lookup, so it does not require a
// base class to be registered first.
void RegisterVibratorClasses(JavaClassRegistry& registry) {
  LongArray::Register(registry);
  IntArray::Register(registry);
  Context::Register(registry);
  Activity::Register(registry);
  EnginePlayer::Register(registry);
  BuildVersion::Register(registry);
  VibrationEffect::Register(registry);
  Vibrator::Register(registry);
}

}  // namespace Android::Java
