/*
 * Builds the activity as a Context carrying its own Java class name and registers that class with
 * Context named as its parent; getWindowManager ignores its receiver and asks DisplayClasses on
 * each call.
 */
#include "Platform/Android/Java/Activity.h"

#include <utility>

#include "Platform/Android/Java/DisplayClasses.h"
#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

Activity::Activity() : Context(ClassName) {}

void Activity::Register(JavaClassRegistry& registry) {
  JavaClass activity(ClassName, Context::ClassName);
  activity.AddMethod("getWindowManager", {}, JavaTypeRef::Object(DisplayClasses::WindowManagerClassName),
                     [](JavaInstance&, JavaArguments) { return JavaValue(DisplayClasses::NewWindowManager()); });
  registry.Register(std::move(activity));
}

}  // namespace Android::Java
