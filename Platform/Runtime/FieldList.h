#pragma once
// The one place where a type names its fields: a public static `VisitFields` function that
// the type's registration calls (see TypeRegistrar.h and docs/idioms.md).
//
//   struct RetryPolicy {
//     int maxRetries = 3;
//     std::vector<std::string> hosts;
//     std::shared_ptr<IBackoff> backoff;
//     static void VisitFields(System::FieldList<RetryPolicy>& f) {
//       f.Public("maxRetries", &RetryPolicy::maxRetries).FormerlyNamed("retries");
//       f.Public("hosts", &RetryPolicy::hosts);
//       f.NonPublic("backoff", &RetryPolicy::backoff).With<SerializeToJsonAttribute>();
//     }
//   };
//
// Fields are listed in declaration order under their C# names. Members of a base class
// belong to the base's own VisitFields.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/FieldInfo.h"

namespace System {

namespace Detail {

template <class C, class M>
void* MemberAddress(void* object, const unsigned char* member) {
  M C::*pointer;
  __builtin_memcpy(&pointer, member, sizeof pointer);
  return &(static_cast<C*>(object)->*pointer);
}

// Whether an attribute class counts for derived types: its `Inherited` constant when it
// declares one, else true (the C# default).
template <class A>
constexpr bool AttributeInherited() {
  if constexpr (requires { A::Inherited; }) {
    return A::Inherited;
  } else {
    return true;
  }
}

template <class E>
Boxed BoxEnumValue(std::int64_t value) {
  return Boxed(static_cast<E>(value));
}

// Gives the enumerations a slot type reaches their boxed text form.
template <class S>
void AttachValueSupport() {
  if constexpr (std::is_enum_v<S>) {
    Type& type = const_cast<Type&>(Type::Of<S>());
    if (!TypeWriter::HasEnumBox(type)) TypeWriter::SetEnumBox(type, &BoxEnumValue<S>);
  } else if constexpr (VectorShape<S>::value) {
    AttachValueSupport<typename VectorShape<S>::Element>();
  } else if constexpr (OptionalShape<S>::value) {
    AttachValueSupport<typename OptionalShape<S>::Value>();
  } else if constexpr (SharedShape<S>::value) {
    AttachValueSupport<std::remove_cv_t<typename SharedShape<S>::Element>>();
  } else if constexpr (MapShape<S>::value) {
    AttachValueSupport<typename MapShape<S>::Value>();
  } else if constexpr (ArrayShape<S>::value) {
    AttachValueSupport<typename ArrayShape<S>::Element>();
  }
}

}  // namespace Detail

// Modifiers of one declared field. Does nothing for a type that is already registered.
class FieldBuilder {
 public:
  explicit FieldBuilder(FieldInfo* field) : field_(field) {}

  // A name the field had before.
  FieldBuilder& FormerlyNamed(std::string_view name) {
    if (field_) field_->formerNames_.emplace_back(name);
    return *this;
  }
  // A constant (C# const).
  FieldBuilder& Constant() {
    if (field_) field_->isLiteral_ = true;
    return *this;
  }
  // The platform's non-serialized marker (C# [NonSerialized]).
  FieldBuilder& NotSerialized() {
    if (field_) field_->isNotSerialized_ = true;
    return *this;
  }
  // An attribute of the field, created from the arguments.
  template <class A, class... Args>
  FieldBuilder& With(Args&&... args) {
    if (field_) field_->attributes_.push_back({std::make_shared<const A>(std::forward<Args>(args)...), Detail::AttributeInherited<A>()});
    return *this;
  }
  template <class A>
  FieldBuilder& With(std::shared_ptr<const A> attribute) {
    if (field_ && attribute) field_->attributes_.push_back({std::move(attribute), Detail::AttributeInherited<A>()});
    return *this;
  }

 private:
  FieldInfo* field_;
};

template <class C>
class FieldList {
 public:
  FieldList(Type& type, bool record) : type_(&type), record_(record) {}

  template <class M>
  FieldBuilder Public(std::string_view name, M C::*member) {
    return Add(name, member, true);
  }
  template <class M>
  FieldBuilder NonPublic(std::string_view name, M C::*member) {
    return Add(name, member, false);
  }

 private:
  template <class M>
  FieldBuilder Add(std::string_view name, M C::*member, bool isPublic) {
    static_assert(std::is_object_v<M>, "Only data members are fields");
    static_assert(!std::is_const_v<M>, "A const member cannot be written back; keep fields non-const");
    static_assert(sizeof(M C::*) <= FieldInfo::MemberPointerSize);
    Detail::AttachValueSupport<M>();
    if (!record_) return FieldBuilder(nullptr);
    if (type_->GetDeclaredField(name)) {
      throw InvalidOperationException("The field '" + std::string(name) + "' of " + type_->FullName() + " is declared twice.");
    }
    auto field = std::make_unique<FieldInfo>(*type_, std::string(name), Detail::storageOps<M>, isPublic,
                                             &Detail::MemberAddress<C, M>, &member, sizeof member);
    return FieldBuilder(&Detail::TypeWriter::AddField(*type_, std::move(field)));
  }

  Type* type_;
  bool record_;
};

}  // namespace System
