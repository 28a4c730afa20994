#pragma once
// A Java interface implemented on the C++ side: the form of a C# `AndroidJavaProxy`.
//
// The proxy is a Java instance whose class is the interface's name, so it is accepted by any
// simulated Java method whose parameter is that interface. The Java side calls it by method
// name with Java values, from whatever thread it delivers on (see `JavaThread`).
//
//   class Listener : public Android::AndroidJavaProxy {
//    public:
//     Listener() : AndroidJavaProxy("com.example.Listener") {
//       On("Done", [this](Android::JavaArguments args) { Receive(*args[0].AsString()); });
//     }
//   };
//   // Java side: proxy->Invoke("Done", {JavaValue("text")});
//
// - `On(name, handler)` binds a method name; a second binding of the name replaces the first.
// - `Invoke` of a name that is not bound throws `AndroidJavaException`
//   ("java.lang.NoSuchMethodError"), as the engine reports a proxy method it cannot find.
// - Bindings are made while the proxy is constructed; `Invoke` may run on any thread, and
//   what a handler touches is its own business (handlers that write shared state post to
//   the main thread first).

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaInstance.h"
#include "Platform/Android/JavaValue.h"

namespace Android {

class AndroidJavaProxy : public JavaInstance {
 public:
  using Handler = std::function<JavaValue(JavaArguments)>;

  explicit AndroidJavaProxy(std::string javaInterface);

  // The Java interface this proxy implements ("com.example.Listener").
  const std::string& JavaInterface() const { return ClassName(); }

  // Calls the bound method with the arguments and returns its result (null for void).
  JavaValue Invoke(std::string_view method, JavaArguments args);
  JavaValue Invoke(std::string_view method, std::initializer_list<JavaValue> args);
  bool Handles(std::string_view method) const;

 protected:
  void On(std::string method, Handler handler);
  // A handler with no result.
  void On(std::string method, std::function<void(JavaArguments)> handler);

 private:
  std::unordered_map<std::string, Handler, JavaNameHash, JavaNameEqual> handlers_;
};

// The proxy a Java value holds, or null when the value is null or not a proxy.
std::shared_ptr<AndroidJavaProxy> AsProxy(const JavaValue& value);

}  // namespace Android
