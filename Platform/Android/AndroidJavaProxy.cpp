/*
 * Lets C++ code stand in for a Java interface: On stores handlers by method name, and Invoke finds
 * and runs them. Registering a name again replaces its handler.
 */
#include "Platform/Android/AndroidJavaProxy.h"

#include <vector>

#include "Platform/Android/AndroidJavaException.h"

namespace Android {

AndroidJavaProxy::AndroidJavaProxy(std::string javaInterface) : JavaInstance(std::move(javaInterface)) {}

void AndroidJavaProxy::On(std::string method, Handler handler) { handlers_[std::move(method)] = std::move(handler); }

void AndroidJavaProxy::On(std::string method, std::function<void(JavaArguments)> handler) {
  // Wraps a handler without a result so that it returns a null JavaValue and fits the same map.
  On(std::move(method), Handler([handler = std::move(handler)](JavaArguments args) {
       handler(args);
       return JavaValue();
     }));
}

bool AndroidJavaProxy::Handles(std::string_view method) const { return handlers_.find(method) != handlers_.end(); }

JavaValue AndroidJavaProxy::Invoke(std::string_view method, JavaArguments args) {
  auto it = handlers_.find(method);
  if (it == handlers_.end())
    throw AndroidJavaException("java.lang.NoSuchMethodError", ClassName() + "." + std::string(method));
  return it->second(args);
}

JavaValue AndroidJavaProxy::Invoke(std::string_view method, std::initializer_list<JavaValue> args) {
  // The vector owns copies of the arguments and outlives the call that views them.
  const std::vector<JavaValue> values(args);
  return Invoke(method, JavaArguments(values));
}

std::shared_ptr<AndroidJavaProxy> AsProxy(const JavaValue& value) {
  // Null and non-object values are turned away before AsObject; an object that is no proxy fails
  // the cast and also gives null.
  if (value.IsNull() || value.Type() != JavaType::Object) return nullptr;
  return std::dynamic_pointer_cast<AndroidJavaProxy>(value.AsObject());
}

}  // namespace Android
