#pragma once
// The game's one-line vibration: a short tap of 16 ms at amplitude 82.

class Haptic {
 public:
  Haptic() = delete;

  // HapticAndroid::Vibrate(16, 82, false).
  static void Vibrate();
  static bool HasAmplitudeControl();
};
