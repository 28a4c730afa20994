#pragma once
// The core's small run-time services and records: the activity and input services behind
// their slots, the semaphore, localized texts and the message-dialog content, the task
// worker's task, and the utility components.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::CoreServices {

inline constexpr std::string_view ModuleName = "Velmarin.CoreServices";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::CoreServices
