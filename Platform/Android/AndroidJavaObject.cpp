/*
 * Holds one counted reference to a Java instance and forwards calls and field reads to the class
 * registry. Adopt reports a reference to JavaRuntime as created and Dispose reports it as
 * released, so the two must stay paired.
 */
#include "Platform/Android/AndroidJavaObject.h"

#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaRuntime.h"
#include "Platform/Runtime/Exception.h"

namespace Android {

AndroidJavaObject AndroidJavaObject::FromInstance(std::shared_ptr<JavaInstance> instance) {
  AndroidJavaObject object;
  object.Adopt(std::move(instance));
  return object;
}

AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& other) noexcept {
  if (this != &other) {
    Dispose();
    // A move hands over the existing reference, so nothing is reported for it; only the old one
    // was released above.
    instance_ = std::move(other.instance_);
  }
  return *this;
}

void AndroidJavaObject::Dispose() noexcept {
  if (!instance_) return;
  // instance_ is emptied before the runtime is told, so a nested Dispose returns at once, while
  // the local keeps the instance alive for the report.
  auto released = std::move(instance_);
  instance_.reset();
  try {
    JavaRuntime::ReferenceReleased(*released);
  } catch (...) {
    // Recording is best effort; releasing never fails.
  }
}

std::string AndroidJavaObject::GetClassName() const { return instance_ ? instance_->ClassName() : std::string(); }

void AndroidJavaObject::Create(std::string_view className, JavaArguments args) {
  auto& registry = JavaClassRegistry::Instance();
  const auto javaClass = registry.Require(className);
  Adopt(registry.Construct(*javaClass, args));
}

void AndroidJavaObject::Adopt(std::shared_ptr<JavaInstance> instance) {
  // A null instance leaves the object a null reference, with nothing reported.
  if (!instance) return;
  // Reported before it is stored: if this throws, instance_ stays null and no release follows.
  JavaRuntime::ReferenceCreated(*instance);
  instance_ = std::move(instance);
}

JavaValue AndroidJavaObject::Invoke(std::string_view method, JavaArguments args, const JavaTypeRef& returns,
                                    bool isStatic) const {
  if (!instance_) throw System::NullReferenceException("Object reference not set to an instance of an object.");
  auto& registry = JavaClassRegistry::Instance();
  // Static methods need a class, which is found again from the instance's class name.
  if (isStatic) return registry.InvokeStatic(*registry.Require(instance_->ClassName()), method, args, returns);
  return registry.Invoke(*instance_, method, args, returns);
}

JavaValue AndroidJavaObject::ReadField(std::string_view field, const JavaTypeRef& type) const {
  if (!instance_) throw System::NullReferenceException("Object reference not set to an instance of an object.");
  return JavaClassRegistry::Instance().GetField(*instance_, field, type);
}

}  // namespace Android
