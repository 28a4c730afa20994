#pragma once
// Modules whose types never enter the type registry: the runtime's class libraries, the
// engine's and the Java bridge's stand-in modules, and the development tools' modules. A
// module is ignored when its name equals an entry exactly (case-sensitive).

#include <span>
#include <string_view>

namespace Velmarin::Utility {

class ReflectionUtilityIgnoredAssemblies {
 public:
  ReflectionUtilityIgnoredAssemblies() = delete;

  static std::span<const std::string_view> IgnoredAssemblies();
  static bool IsIgnored(std::string_view moduleName);
};

}  // namespace Velmarin::Utility
