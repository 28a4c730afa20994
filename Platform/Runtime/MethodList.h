#pragma once
// The one place where a type names the methods that reflection sees: a public static
// `VisitMethods` function that the type's registration calls (see TypeRegistrar.h).
//
//   class Turret : public Engine::ScriptBehaviour {
//    public:
//     void Fire();
//     void Aim(float angle);
//     static void VisitMethods(System::MethodList<Turret>& m) {
//       m.Public("Fire", &Turret::Fire);
//       m.Public("Aim", &Turret::Aim);
//     }
//   };
//
// Methods are listed in declaration order under their C# names. Methods of a base class
// belong to the base's own VisitMethods.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/MethodInfo.h"

namespace System {

namespace Detail {

template <class C, class F>
void CallMember(void* object, const unsigned char* member) {
  F pointer;
  __builtin_memcpy(&pointer, member, sizeof pointer);
  static_cast<void>((static_cast<C*>(object)->*pointer)());
}

}  // namespace Detail

template <class C>
class MethodList {
 public:
  MethodList(Type& type, bool record) : type_(&type), record_(record) {}

  template <class R, class... Args>
  void Public(std::string_view name, R (C::*method)(Args...)) {
    Add<R, Args...>(name, method, true);
  }
  template <class R, class... Args>
  void Public(std::string_view name, R (C::*method)(Args...) const) {
    Add<R, Args...>(name, method, true);
  }
  template <class R, class... Args>
  void NonPublic(std::string_view name, R (C::*method)(Args...)) {
    Add<R, Args...>(name, method, false);
  }
  template <class R, class... Args>
  void NonPublic(std::string_view name, R (C::*method)(Args...) const) {
    Add<R, Args...>(name, method, false);
  }

 private:
  template <class R, class... Args, class F>
  void Add(std::string_view name, F method, bool isPublic) {
    static_assert(sizeof(F) <= MethodInfo::MemberPointerSize);
    if (!record_) return;
    for (const MethodInfo* existing : MethodInfo::DeclaredBy(*type_)) {
      if (existing->Name() == name && existing->ParameterTypes().size() == sizeof...(Args)) {
        throw InvalidOperationException("The method '" + std::string(name) + "' of " + type_->FullName() +
                                        " is declared twice.");
      }
    }
    MethodInfo::CallFunction call = nullptr;
    if constexpr (sizeof...(Args) == 0) call = &Detail::CallMember<C, F>;
    auto info = std::make_unique<MethodInfo>(*type_, std::string(name), isPublic, Type::Of<std::remove_cvref_t<R>>(),
                                             std::vector<const Type*>{&Type::Of<std::remove_cvref_t<Args>>()...}, call,
                                             &method, sizeof method);
    MethodInfo::Add(std::move(info));
  }

  Type* type_;
  bool record_;
};

}  // namespace System
