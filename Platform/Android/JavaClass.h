#pragma once
// The description of a simulated Java class: its name, its superclass and interfaces, its
// constructors and its instance and static methods, each with the Java types of its
// parameters and result. Overloads share a name and differ by parameters, as in Java.
//
//   JavaClass cls("com.example.Counter");
//   cls.AddConstructor({}, [](JavaArguments) { return std::make_shared<Counter>(); });
//   cls.AddMethodOf<Counter>("add", {JavaTypeRef::Int()}, JavaTypeRef::Int(),
//                            [](Counter& self, JavaArguments args) { return JavaValue(self.Add(args[0].AsInt())); });
//   JavaClassRegistry::Instance().Register(std::move(cls));

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Android/JavaInstance.h"
#include "Platform/Android/JavaValue.h"

namespace Android {

// Hash and equality that let string tables be searched with a string_view.
struct JavaNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
struct JavaNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

class JavaClass {
 public:
  using Constructor = std::function<std::shared_ptr<JavaInstance>(JavaArguments)>;
  using Method = std::function<JavaValue(JavaInstance& self, JavaArguments)>;
  using StaticMethod = std::function<JavaValue(JavaArguments)>;

  struct ConstructorEntry {
    std::vector<JavaTypeRef> parameters;
    Constructor construct;
  };
  using FieldGetter = std::function<JavaValue(JavaInstance& self)>;
  struct FieldEntry {
    JavaTypeRef type;
    FieldGetter get;
  };
  struct MethodEntry {
    std::vector<JavaTypeRef> parameters;
    JavaTypeRef returns;
    Method method;              // instance methods
    StaticMethod staticMethod;  // static methods
  };

  // A class with no superclass is written with an empty superclass name (java.lang.Object).
  explicit JavaClass(std::string name, std::string superclass = "java.lang.Object");

  const std::string& Name() const { return name_; }
  const std::string& Superclass() const { return superclass_; }
  const std::vector<std::string>& Interfaces() const { return interfaces_; }

  JavaClass& AddInterface(std::string name);
  JavaClass& AddConstructor(std::vector<JavaTypeRef> parameters, Constructor construct);
  JavaClass& AddMethod(std::string name, std::vector<JavaTypeRef> parameters, JavaTypeRef returns, Method method);
  JavaClass& AddStaticMethod(std::string name, std::vector<JavaTypeRef> parameters, JavaTypeRef returns,
                             StaticMethod method);

  // An instance field, read through the bridge (`AndroidJavaObject::Get<T>(name)`).
  JavaClass& AddField(std::string name, JavaTypeRef type, FieldGetter get);
  template <class Self, class F>
  JavaClass& AddFieldOf(std::string name, JavaTypeRef type, F f) {
    return AddField(std::move(name), std::move(type),
                    [f = std::move(f)](JavaInstance& self) -> JavaValue { return f(CastSelf<Self>(self)); });
  }
  // An instance method whose receiver is a `Self` (the class's instance type).
  template <class Self, class F>
  JavaClass& AddMethodOf(std::string name, std::vector<JavaTypeRef> parameters, JavaTypeRef returns, F f) {
    return AddMethod(std::move(name), std::move(parameters), std::move(returns),
                     [f = std::move(f)](JavaInstance& self, JavaArguments args) -> JavaValue {
                       return f(CastSelf<Self>(self), args);
                     });
  }

  const std::vector<ConstructorEntry>& Constructors() const { return constructors_; }
  // A field of this class itself (not inherited), or null.
  const FieldEntry* Field(std::string_view name) const;
  // The overloads of a method of this class itself (not inherited), or null.
  const std::vector<MethodEntry>* Methods(std::string_view name, bool isStatic) const;

 private:
  template <class Self>
  static Self& CastSelf(JavaInstance& self) {
    if (auto* typed = dynamic_cast<Self*>(&self)) return *typed;
    BadReceiver(self);
  }
  [[noreturn]] static void BadReceiver(const JavaInstance& self);

  std::string name_;
  std::string superclass_;
  std::vector<std::string> interfaces_;
  std::vector<ConstructorEntry> constructors_;
  std::unordered_map<std::string, std::vector<MethodEntry>, JavaNameHash, JavaNameEqual> methods_;
  std::unordered_map<std::string, std::vector<MethodEntry>, JavaNameHash, JavaNameEqual> staticMethods_;
  std::unordered_map<std::string, FieldEntry, JavaNameHash, JavaNameEqual> fields_;
};

}  // namespace Android
