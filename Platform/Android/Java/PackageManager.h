#pragma once
// android.content.pm.PackageManager, as an activity returns it for getPackageManager(): the
// device's one package manager (`Device()`), which knows the installed apps a test or demo
// run declares. Every getLaunchIntentForPackage call is recorded with its package name.
//
//   Android::Java::PackageManager::Device()->SetInstalled("com.example.game", true);
//
// Java: getLaunchIntentForPackage(String) returns a new android.content.Intent for an
// installed package, null for any other (and for a null name).

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Android/JavaInstance.h"

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class Intent : public JavaInstance {
 public:
  static constexpr const char* ClassName = "android.content.Intent";
  explicit Intent(std::string package) : JavaInstance(ClassName), package_(std::move(package)) {}
  const std::string& Package() const { return package_; }
  static void Register(JavaClassRegistry& registry);

 private:
  std::string package_;
};

class PackageManager : public JavaInstance {
 public:
  static constexpr const char* ClassName = "android.content.pm.PackageManager";

  static std::shared_ptr<PackageManager> Device();

  PackageManager();

  void SetInstalled(const std::string& package, bool installed);
  // No app installed, no calls recorded.
  void Reset();
  std::vector<std::optional<std::string>> LaunchIntentQueries() const;

  // The Java method.
  std::shared_ptr<Intent> GetLaunchIntentForPackage(const std::optional<std::string>& package);

  static void Register(JavaClassRegistry& registry);

 private:
  mutable std::mutex mutex_;
  std::set<std::string> installed_;
  std::vector<std::optional<std::string>> queries_;
};

}  // namespace Android::Java
