#include "Platform/Android/Java/Activity.h"

#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

Activity::Activity() : Context(ClassName) {}

void Activity::Register(JavaClassRegistry& registry) { registry.Register(JavaClass(ClassName, Context::ClassName)); }

}  // namespace Android::Java
