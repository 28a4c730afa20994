/*
 * Answers launch-intent lookups from a set of declared package names and logs each lookup.
 * SetInstalled and Reset change the set, GetLaunchIntentForPackage reads it and appends to the
 * log, and mutex_ guards both.
 */
#include "Platform/Android/Java/PackageManager.h"

#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

void Intent::Register(JavaClassRegistry& registry) { registry.Register(JavaClass(ClassName)); }

// The same instance is returned on every call, so installed names and recorded queries last until
// Reset.
std::shared_ptr<PackageManager> PackageManager::Device() {
  static const auto device = std::make_shared<PackageManager>();
  return device;
}

PackageManager::PackageManager() : JavaInstance(ClassName) {}

// Repeating a call is harmless: the set holds a name once, and erasing an absent name does
// nothing.
void PackageManager::SetInstalled(const std::string& package, bool installed) {
  std::lock_guard lock(mutex_);
  if (installed) {
    installed_.insert(package);
  } else {
    installed_.erase(package);
  }
}

void PackageManager::Reset() {
  std::lock_guard lock(mutex_);
  installed_.clear();
  queries_.clear();
}

// Returns a copy made under the lock, so the caller can walk it while other threads add queries.
std::vector<std::optional<std::string>> PackageManager::LaunchIntentQueries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

std::shared_ptr<Intent> PackageManager::GetLaunchIntentForPackage(const std::optional<std::string>& package) {
  std::lock_guard lock(mutex_);
  // Recorded before the lookup, so null and unknown names appear in the log too.
  queries_.push_back(package);
  if (!package || !installed_.contains(*package)) return nullptr;
  return std::make_shared<Intent>(*package);
}

void PackageManager::Register(JavaClassRegistry& registry) {
  JavaClass cls(ClassName);
  cls.AddMethodOf<PackageManager>("getLaunchIntentForPackage", {JavaTypeRef::String()},
                                  JavaTypeRef::Object(Intent::ClassName), [](PackageManager& self, JavaArguments args) {
                                    // A null name becomes an empty optional, which keeps it
                                    // distinct from an empty string in the log.
                                    const std::string* name = args[0].AsString();
                                    return JavaValue(self.GetLaunchIntentForPackage(
                                        name ? std::optional<std::string>(*name) : std::nullopt));
                                  });
  registry.Register(std::move(cls));
}

}  // namespace Android::Java
