#pragma once
// A reference to a Java object, through the bridge.
//
//   Android::AndroidJavaObject url("java.net.URL", path);
//   Android::AndroidJavaObject stream = url.Call<Android::AndroidJavaObject>("openStream");
//   int first = stream.Call<int>("read");
//   stream.Dispose();
//
// - The constructor creates a new instance of the named class with the arguments; an
//   unknown class or constructor throws `AndroidJavaException`.
// - `Call<T>(method, args...)` calls an instance method, `CallStatic<T>` a static method of
//   the object's class. T is the Java result: void, bool, int (std::int32_t), long
//   (std::int64_t), float, double, std::string (a null string reads as empty),
//   std::optional<std::string> (null as none), JavaByteArray, AndroidJavaObject (null as a
//   null reference). Arguments: the same kinds, string literals, nullptr, byte arrays,
//   other AndroidJavaObjects (passed as the objects they refer to).
// - Each AndroidJavaObject holds one reference, released by `Dispose()` or at destruction.
//   It can be moved, not copied. Calling a null or released reference throws a
//   NullReferenceException.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Platform/Android/JavaInstance.h"
#include "Platform/Android/JavaValue.h"

namespace Android {

class AndroidJavaObject;

namespace Detail {
template <class T>
constexpr bool AlwaysFalse = false;

template <class T>
JavaValue ToJavaValue(const T& value);

template <class T>
JavaTypeRef JavaResultType();

template <class T>
T FromJavaValue(JavaValue value);
}  // namespace Detail

class AndroidJavaObject {
 public:
  // A null reference.
  AndroidJavaObject() = default;
  AndroidJavaObject(std::nullptr_t) {}
  template <class... A>
  explicit AndroidJavaObject(std::string_view className, const A&... args) {
    const std::array<JavaValue, sizeof...(A)> values{Detail::ToJavaValue(args)...};
    Create(className, values);
  }
  // A new reference to an existing instance (null for none).
  static AndroidJavaObject FromInstance(std::shared_ptr<JavaInstance> instance);

  AndroidJavaObject(AndroidJavaObject&& other) noexcept : instance_(std::move(other.instance_)) {}
  AndroidJavaObject& operator=(AndroidJavaObject&& other) noexcept;
  AndroidJavaObject(const AndroidJavaObject&) = delete;
  AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;
  ~AndroidJavaObject() { Dispose(); }

  // Releases the reference; the object becomes null. Releasing twice does nothing.
  void Dispose() noexcept;

  bool IsNull() const { return !instance_; }
  explicit operator bool() const { return instance_ != nullptr; }
  const std::shared_ptr<JavaInstance>& Instance() const { return instance_; }
  // The Java class of the object; empty for null.
  std::string GetClassName() const;

  template <class T = void, class... A>
  T Call(std::string_view method, const A&... args) const {
    const std::array<JavaValue, sizeof...(A)> values{Detail::ToJavaValue(args)...};
    return Detail::FromJavaValue<T>(Invoke(method, values, Detail::JavaResultType<T>(), false));
  }
  // Reads an instance field; T as for `Call` (not void).
  template <class T>
  T Get(std::string_view field) const {
    return Detail::FromJavaValue<T>(ReadField(field, Detail::JavaResultType<T>()));
  }

  template <class T = void, class... A>
  T CallStatic(std::string_view method, const A&... args) const {
    const std::array<JavaValue, sizeof...(A)> values{Detail::ToJavaValue(args)...};
    return Detail::FromJavaValue<T>(Invoke(method, values, Detail::JavaResultType<T>(), true));
  }

 private:
  void Create(std::string_view className, JavaArguments args);
  void Adopt(std::shared_ptr<JavaInstance> instance);
  JavaValue Invoke(std::string_view method, JavaArguments args, const JavaTypeRef& returns, bool isStatic) const;
  JavaValue ReadField(std::string_view field, const JavaTypeRef& type) const;

  std::shared_ptr<JavaInstance> instance_;
};

namespace Detail {

template <class T>
JavaValue ToJavaValue(const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, AndroidJavaObject>) {
    return JavaValue(value.Instance());
  } else if constexpr (std::is_same_v<V, JavaValue>) {
    return value;
  } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return JavaValue();
  } else if constexpr (std::is_same_v<V, bool>) {
    return JavaValue(value);
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 4) {
    return JavaValue(static_cast<std::int32_t>(value));
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 8) {
    return JavaValue(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
    return JavaValue(value);
  } else if constexpr (std::is_same_v<V, JavaByteArray>) {
    return JavaValue(value);
  } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
    return value ? JavaValue(*value) : JavaValue();
  } else if constexpr (std::is_convertible_v<const T&, std::shared_ptr<JavaInstance>>) {
    return JavaValue(std::shared_ptr<JavaInstance>(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return JavaValue(std::string_view(value));
  } else {
    static_assert(AlwaysFalse<T>, "no Java form for this argument: pass int (32-bit), long (64-bit), float, double, "
                                  "bool, a string, a JavaByteArray or an AndroidJavaObject");
  }
}

template <class T>
JavaTypeRef JavaResultType() {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<V>) return JavaTypeRef::Void();
  else if constexpr (std::is_same_v<V, bool>) return JavaTypeRef::Boolean();
  else if constexpr (std::is_same_v<V, std::int32_t>) return JavaTypeRef::Int();
  else if constexpr (std::is_same_v<V, std::int64_t>) return JavaTypeRef::Long();
  else if constexpr (std::is_same_v<V, float>) return JavaTypeRef::Float();
  else if constexpr (std::is_same_v<V, double>) return JavaTypeRef::Double();
  else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::optional<std::string>>)
    return JavaTypeRef::String();
  else if constexpr (std::is_same_v<V, JavaByteArray>) return JavaTypeRef::ByteArray();
  else if constexpr (std::is_same_v<V, AndroidJavaObject>) return JavaTypeRef::Object();
  else static_assert(AlwaysFalse<T>, "no Java result of this type");
}

template <class T>
T FromJavaValue(JavaValue value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<V>) {
    (void)value;
  } else if constexpr (std::is_same_v<V, bool>) {
    return value.AsBoolean();
  } else if constexpr (std::is_same_v<V, std::int32_t>) {
    return value.AsInt();
  } else if constexpr (std::is_same_v<V, std::int64_t>) {
    return value.AsLong();
  } else if constexpr (std::is_same_v<V, float>) {
    return value.AsFloat();
  } else if constexpr (std::is_same_v<V, double>) {
    return value.AsDouble();
  } else if constexpr (std::is_same_v<V, std::string>) {
    const auto* text = value.AsString();
    return text ? *text : std::string();
  } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
    const auto* text = value.AsString();
    return text ? std::optional<std::string>(*text) : std::nullopt;
  } else if constexpr (std::is_same_v<V, JavaByteArray>) {
    return value.AsByteArray();
  } else if constexpr (std::is_same_v<V, AndroidJavaObject>) {
    return AndroidJavaObject::FromInstance(value.AsObject());
  }
}

}  // namespace Detail

}  // namespace Android
