#pragma once
// android.os.Build$VERSION: the simulated device's API level ("SDK_INT"), a device
// setting that tests and demo runs change. 34 unless set.
//
// The simulated Android classes use it to behave as the device would: a class or method
// added in a later API level than the device's does not exist there, and calling it
// throws the Java error a real device gives ("java.lang.NoSuchMethodError: no non-static
// method \"Landroid/os/Vibrator;.hasAmplitudeControl()Z\"", or
// "java.lang.ClassNotFoundException: android.os.VibrationEffect").
//
// Java: the class with the static int field "SDK_INT" (read with `SdkInt()` on this side
// until the bridge reads static fields).

#include <cstdint>
#include <string_view>

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class BuildVersion {
 public:
  static constexpr const char* ClassName = "android.os.Build$VERSION";
  static constexpr std::int32_t DefaultSdkInt = 34;

  static std::int32_t SdkInt();
  static void SetSdkInt(std::int32_t level);

  // Throws java.lang.ClassNotFoundException when the device is older than `sinceLevel`.
  static void RequireClass(std::int32_t sinceLevel, std::string_view className);
  // Throws java.lang.NoSuchMethodError when the device is older than `sinceLevel`.
  // `signature` is the method's name and descriptor, "hasAmplitudeControl()Z".
  static void RequireMethod(std::int32_t sinceLevel, std::string_view className, std::string_view signature,
                            bool isStatic);

  static void Register(JavaClassRegistry& registry);
};

}  // namespace Android::Java
