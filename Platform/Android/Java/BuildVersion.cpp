/*
 * Keeps one process-wide API level in an atomic, so it can be changed and read from different
 * threads without a lock. The simulated classes call the Require functions before doing their
 * work, and these throw the matching Java error when the level is too low.
 */
#include "Platform/Android/Java/BuildVersion.h"

#include <atomic>
#include <string>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

namespace {
std::atomic<std::int32_t>& Level() {
  static std::atomic<std::int32_t> level{BuildVersion::DefaultSdkInt};
  return level;
}
}  // namespace

std::int32_t BuildVersion::SdkInt() { return Level().load(); }

void BuildVersion::SetSdkInt(std::int32_t level) { Level().store(level); }

void BuildVersion::RequireClass(std::int32_t sinceLevel, std::string_view className) {
  // The since level itself passes: for 26, a device at 26 continues and one at 25 throws.
  if (SdkInt() < sinceLevel) throw AndroidJavaException("java.lang.ClassNotFoundException", std::string(className));
}

void BuildVersion::RequireMethod(std::int32_t sinceLevel, std::string_view className, std::string_view signature,
                                 bool isStatic) {
  if (SdkInt() >= sinceLevel) return;
  // The message needs the descriptor form of the owner, so "android.os.Vibrator" appears as
  // "Landroid/os/Vibrator;".
  const std::string owner = JavaTypeRef::Object(std::string(className)).Descriptor();
  throw AndroidJavaException("java.lang.NoSuchMethodError", std::string(isStatic ? "no static method \"" : "no non-static method \"") +
                                                                 owner + "." + std::string(signature) + "\"");
}

void BuildVersion::Register(JavaClassRegistry& registry) { registry.Register(JavaClass(ClassName)); }

}  // namespace Android::Java
