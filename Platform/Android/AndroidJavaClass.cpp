/*
 * Looks the class up once in the registry at construction and keeps it for later static calls.
 * After Dispose or a move from the object, GetName gives an empty string while InvokeStatic
 * throws.
 */
#include "Platform/Android/AndroidJavaClass.h"

#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Runtime/Exception.h"

namespace Android {

AndroidJavaClass::AndroidJavaClass(std::string_view className)
    : class_(JavaClassRegistry::Instance().Require(className)) {}

std::string AndroidJavaClass::GetName() const { return class_ ? class_->Name() : std::string(); }

JavaValue AndroidJavaClass::InvokeStatic(std::string_view method, JavaArguments args, const JavaTypeRef& returns) const {
  if (!class_) throw System::NullReferenceException("Object reference not set to an instance of an object.");
  return JavaClassRegistry::Instance().InvokeStatic(*class_, method, args, returns);
}

}  // namespace Android
