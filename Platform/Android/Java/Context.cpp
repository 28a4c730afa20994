/*
 * Answers service lookups from a map of overrides first and from the device's built-in services
 * second. The mutex guards the map, so overrides may be changed while another thread looks one up.
 */
#include "Platform/Android/Java/Context.h"

#include "Platform/Android/Java/PackageManager.h"
#include "Platform/Android/Java/Vibrator.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

Context::Context(std::string className) : JavaInstance(std::move(className)) {}

std::shared_ptr<JavaInstance> Context::GetSystemService(std::string_view name) const {
  {
    std::lock_guard lock(mutex_);
    // A stored null counts as found and is returned, which is how an override hides the built-in
    // vibrator. The block ends the lock before the fallback, so Vibrator::System runs without this
    // mutex held.
    if (auto it = services_.find(name); it != services_.end()) return it->second;
  }
  if (name == "vibrator") return Vibrator::System();
  return nullptr;
}

void Context::SetSystemService(std::string name, std::shared_ptr<JavaInstance> service) {
  std::lock_guard lock(mutex_);
  services_.insert_or_assign(std::move(name), std::move(service));
}

void Context::ClearSystemServices() {
  std::lock_guard lock(mutex_);
  services_.clear();
}

void Context::Register(JavaClassRegistry& registry) {
  JavaClass cls(ClassName);
  cls.AddMethodOf<Context>("getSystemService", {JavaTypeRef::String()}, JavaTypeRef::Object(),
                           [](Context& self, JavaArguments args) {
                             const auto* name = args[0].AsString();
                             // A null name gives a null service instead of an exception.
                             return JavaValue(name ? self.GetSystemService(*name) : nullptr);
                           });
  cls.AddMethodOf<Context>("getPackageManager", {}, JavaTypeRef::Object(PackageManager::ClassName),
                           [](Context&, JavaArguments) { return JavaValue(PackageManager::Device()); });
  registry.Register(std::move(cls));
}

}  // namespace Android::Java
