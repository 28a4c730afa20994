#pragma once
// The simulated Java runtime's classes: name -> class, and the resolution of constructors
// and methods against the arguments of a call, as the bridge's reflection does.
//
// - The Java runtime's own classes used here (java.lang.Object, java.net.URL, java.io
//   streams and readers) are present from the start; other simulated classes (Android
//   classes, the publisher's library, proxies' interfaces) are added with `Register`.
// - A method is found in the instance's class, then in its superclasses, by name, by
//   arguments (primitives by exact kind; a null fits any reference; an object fits a
//   parameter of its class, a superclass or an interface) and by the result type asked for.
// - An unknown class throws "java.lang.ClassNotFoundException: name"; an unknown method or
//   constructor "java.lang.NoSuchMethodError: no non-static method \"Lpkg/Cls;.name(I)V\""
//   ("no static method" for static calls), as a real bridge reports them.
//
// Thread-safe: classes may be looked up from any thread while others are registered.

#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Android/JavaClass.h"

namespace Android {

class JavaClassRegistry {
 public:
  static JavaClassRegistry& Instance();

  // Adds a class, replacing a class of the same name. Names use "." or "/" between parts.
  void Register(JavaClass javaClass);
  // Null when no class has that name.
  std::shared_ptr<const JavaClass> Find(std::string_view name) const;
  // The class, or a ClassNotFoundException.
  std::shared_ptr<const JavaClass> Require(std::string_view name) const;
  // Whether an instance of `className` may be used where `target` is expected.
  bool IsAssignable(std::string_view className, std::string_view target) const;

  std::shared_ptr<JavaInstance> Construct(const JavaClass& javaClass, JavaArguments args) const;
  JavaValue Invoke(JavaInstance& self, std::string_view method, JavaArguments args, const JavaTypeRef& returns) const;
  // An instance field of the instance's class or a superclass, of the asked type; else
  // "java.lang.NoSuchFieldError: no \"I\" field \"name\" in class \"Lpkg/Cls;\"".
  JavaValue GetField(JavaInstance& self, std::string_view field, const JavaTypeRef& type) const;
  JavaValue InvokeStatic(const JavaClass& javaClass, std::string_view method, JavaArguments args,
                         const JavaTypeRef& returns) const;

 private:
  JavaClassRegistry();
  bool Accepts(const JavaTypeRef& parameter, const JavaValue& argument) const;
  bool AcceptsAll(const std::vector<JavaTypeRef>& parameters, JavaArguments args) const;
  struct FoundMethod {
    std::shared_ptr<const JavaClass> owner;
    const JavaClass::MethodEntry* entry = nullptr;
  };
  FoundMethod FindMethod(const std::shared_ptr<const JavaClass>& start, std::string_view method, JavaArguments args,
                         const JavaTypeRef& returns, bool isStatic) const;

  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const JavaClass>, JavaNameHash, JavaNameEqual> classes_;
};

}  // namespace Android
