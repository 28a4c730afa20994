#pragma once
// Java arrays of primitives (long[], int[]) as they cross the bridge. In Java an array is an
// object of the class "[J" (long[]) or "[I" (int[]); the simulated runtime holds it as an
// instance of that class, shared by the caller and the Java side like any Java reference.
//
//   auto pattern = std::make_shared<Android::Java::LongArray>(std::vector<std::int64_t>{0, 100, 50, 100});
//   vibrator.Call("vibrate", pattern, -1);   // Vibrator.vibrate(long[], int)
//
// Parameters of simulated methods are declared as `LongArray::Type()`; a method reads its
// argument with `LongArray::From(args[i])`, which is null for a Java null.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaInstance.h"
#include "Platform/Android/JavaValue.h"

namespace Android::Java {

template <class T>
struct PrimitiveArrayClass;
template <>
struct PrimitiveArrayClass<std::int64_t> {
  static constexpr const char* Name = "[J";
};
template <>
struct PrimitiveArrayClass<std::int32_t> {
  static constexpr const char* Name = "[I";
};

template <class T>
class PrimitiveArray : public JavaInstance {
 public:
  static constexpr const char* ClassName = PrimitiveArrayClass<T>::Name;

  PrimitiveArray() : JavaInstance(ClassName) {}
  explicit PrimitiveArray(std::vector<T> values) : JavaInstance(ClassName), values_(std::move(values)) {}

  std::vector<T>& Values() { return values_; }
  const std::vector<T>& Values() const { return values_; }
  std::size_t Length() const { return values_.size(); }

  // The parameter type of a method that takes this array.
  static JavaTypeRef Type() { return JavaTypeRef::Object(ClassName); }
  // The array an argument holds; null for a Java null (a value of another class cannot
  // reach a method that declared this type).
  static std::shared_ptr<PrimitiveArray> From(const JavaValue& value) {
    return std::dynamic_pointer_cast<PrimitiveArray>(value.AsObject());
  }

  static void Register(JavaClassRegistry& registry) { registry.Register(JavaClass(ClassName)); }

 private:
  std::vector<T> values_;
};

using LongArray = PrimitiveArray<std::int64_t>;
using IntArray = PrimitiveArray<std::int32_t>;

}  // namespace Android::Java
