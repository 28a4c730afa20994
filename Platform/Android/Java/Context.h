#pragma once
// android.content.Context: what an activity (and any other context) offers the game here,
// its system services.
//
// getPackageManager() returns the device's package manager (PackageManager::Device()).
// getSystemService(String) returns the service of that name, or null for a name the
// device does not know: "vibrator" is the device's vibrator (Vibrator::System()) unless a
// test set another service, or none, for the name.
//
//   activity->SetSystemService("vibrator", nullptr);   // a device whose activity has no vibrator service

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "Platform/Android/JavaInstance.h"

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class Context : public JavaInstance {
 public:
  static constexpr const char* ClassName = "android.content.Context";

  explicit Context(std::string className = ClassName);

  std::shared_ptr<JavaInstance> GetSystemService(std::string_view name) const;
  // Replaces the service of that name; null makes getSystemService return null for it.
  void SetSystemService(std::string name, std::shared_ptr<JavaInstance> service);
  // Back to the device's own services.
  void ClearSystemServices();

  static void Register(JavaClassRegistry& registry);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<JavaInstance>, std::less<>> services_;
};

}  // namespace Android::Java
