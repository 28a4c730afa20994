#pragma once
// The simulated Android classes the game's vibration bridge reaches: the engine's player
// class and its activity (a context with system services), android.os.Build$VERSION,
// android.os.Vibrator and android.os.VibrationEffect, and the long[] and int[] array classes
// they take. The program's start-up list (and tests) call this once; registering again
// replaces the classes with equal ones.

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

void RegisterVibratorClasses(JavaClassRegistry& registry);

}  // namespace Android::Java
