#pragma once
// The build-time digest of the configuration resource: the class
// Velmarin.Data.Config.ConfigHash with the constant `HashValue`, the MD5 of the text of
// "Core/config" (Content/Resources/Core/config.json without a byte-order mark) as 32
// lowercase hexadecimal digits. The build generates its definition from the resource
// (Core/GeneratedCode/CMakeLists.txt) whenever the resource changes; ConfigTools finds it
// through the type registry.
//
// The class belongs to the game's module: that module's registration calls
// RegisterConfigHash(r).

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Data::Config {

// The digest this build was made with.
extern const std::string_view ConfigHashValue;

void RegisterConfigHash(System::TypeRegistrar& r);

}  // namespace Velmarin::Data::Config
