/*
 * Collects the tables that describe one simulated Java class. The Add methods fill them and return
 * the class for chaining; JavaClassRegistry later reads them to pick an overload. Lookups cover
 * this class only, and climbing to superclasses is the registry's work.
 */
#include "Platform/Android/JavaClass.h"

#include "Platform/Runtime/Exception.h"

namespace Android {

JavaClass::JavaClass(std::string name, std::string superclass)
    : name_(std::move(name)), superclass_(std::move(superclass)) {
  // The default superclass argument would make the root its own parent; an empty name is what ends
  // the registry's climb.
  if (name_ == "java.lang.Object") superclass_.clear();
}

JavaClass& JavaClass::AddInterface(std::string name) {
  interfaces_.push_back(std::move(name));
  return *this;
}

JavaClass& JavaClass::AddConstructor(std::vector<JavaTypeRef> parameters, Constructor construct) {
  constructors_.push_back({std::move(parameters), std::move(construct)});
  return *this;
}

JavaClass& JavaClass::AddMethod(std::string name, std::vector<JavaTypeRef> parameters, JavaTypeRef returns,
                                Method method) {
  // Overloads are kept in the order added, and the first that fits a call wins. The unused static
  // slot stays empty.
  methods_[std::move(name)].push_back({std::move(parameters), std::move(returns), std::move(method), {}});
  return *this;
}

JavaClass& JavaClass::AddStaticMethod(std::string name, std::vector<JavaTypeRef> parameters, JavaTypeRef returns,
                                      StaticMethod method) {
  staticMethods_[std::move(name)].push_back({std::move(parameters), std::move(returns), {}, std::move(method)});
  return *this;
}

const std::vector<JavaClass::MethodEntry>* JavaClass::Methods(std::string_view name, bool isStatic) const {
  const auto& table = isStatic ? staticMethods_ : methods_;
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

JavaClass& JavaClass::AddField(std::string name, JavaTypeRef type, FieldGetter get) {
  // Unlike methods, a second field of the same name replaces the first.
  fields_[std::move(name)] = {std::move(type), std::move(get)};
  return *this;
}

const JavaClass::FieldEntry* JavaClass::Field(std::string_view name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &it->second;
}

void JavaClass::BadReceiver(const JavaInstance& self) {
  throw System::InvalidCastException("The Java instance of class " + self.ClassName() +
                                     " is not of the type its class registered.");
}

}  // namespace Android
