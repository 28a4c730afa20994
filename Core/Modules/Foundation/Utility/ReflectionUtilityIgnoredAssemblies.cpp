#include "Core/Modules/Foundation/Utility/ReflectionUtilityIgnoredAssemblies.h"

#include <algorithm>

namespace Velmarin::Utility {

namespace {
constexpr std::string_view ignoredAssemblies[] = {
    // The runtime's class libraries (Platform/Runtime registers "mscorlib").
    "mscorlib",
    "netstandard",
    "System",
    "System.Core",
    // The engine stand-in (Platform/Engine) and the Java bridge (Platform/Android).
    "Engine.CoreModule",
    "Android.JavaBridge",
    // Development tools.
    "GoogleTest",
    "GoogleBenchmark",
};
}  // namespace

std::span<const std::string_view> ReflectionUtilityIgnoredAssemblies::IgnoredAssemblies() { return ignoredAssemblies; }

bool ReflectionUtilityIgnoredAssemblies::IsIgnored(std::string_view moduleName) {
  return std::find(std::begin(ignoredAssemblies), std::end(ignoredAssemblies), moduleName) != std::end(ignoredAssemblies);
}

}  // namespace Velmarin::Utility
