/*
 * Fixes the arguments of the short tap and forwards to HapticAndroid.
 */
#include "Game/Plugins/Android/Haptic.h"

#include "Game/Plugins/Android/HapticAndroid.h"

void Haptic::Vibrate() { HapticAndroid::Vibrate(16, 82, false); }

bool Haptic::HasAmplitudeControl() { return HapticAndroid::HasAmplitudeControl(); }
