#pragma once
// Values that cross the Java bridge: null, the Java primitives the bridge passes (boolean,
// int, long, float, double), strings (UTF-8 on this side), byte arrays and objects.
//
// A byte array is a Java reference type: the caller and the Java side share one array, so
// what a Java method writes into it (InputStream.read(byte[], int, int)) is seen by the
// caller. Objects are simulated Java instances (`JavaInstance`), kept alive by every value
// that holds them, as Java references do.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Android {

class JavaInstance;

enum class JavaType : std::uint8_t { Void, Boolean, Int, Long, Float, Double, String, ByteArray, Object };

// A Java byte[]. Default-constructed it is null.
class JavaByteArray {
 public:
  JavaByteArray() = default;
  explicit JavaByteArray(std::size_t length) : data_(std::make_shared<std::vector<std::uint8_t>>(length)) {}
  explicit JavaByteArray(std::vector<std::uint8_t> bytes)
      : data_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}

  bool IsNull() const { return !data_; }
  std::size_t Length() const { return data_ ? data_->size() : 0; }
  std::span<std::uint8_t> Bytes() const {
    return data_ ? std::span<std::uint8_t>(*data_) : std::span<std::uint8_t>();
  }
  // Whether both name the same array.
  bool SameArray(const JavaByteArray& other) const { return data_ == other.data_; }

 private:
  std::shared_ptr<std::vector<std::uint8_t>> data_;
};

// A declared Java type: a parameter or a return type of a simulated method.
struct JavaTypeRef {
  JavaType type = JavaType::Void;
  // For objects: the Java class name ("java.io.InputStream").
  std::string className;

  static JavaTypeRef Void() { return {JavaType::Void, {}}; }
  static JavaTypeRef Boolean() { return {JavaType::Boolean, {}}; }
  static JavaTypeRef Int() { return {JavaType::Int, {}}; }
  static JavaTypeRef Long() { return {JavaType::Long, {}}; }
  static JavaTypeRef Float() { return {JavaType::Float, {}}; }
  static JavaTypeRef Double() { return {JavaType::Double, {}}; }
  static JavaTypeRef String() { return {JavaType::String, {}}; }
  static JavaTypeRef ByteArray() { return {JavaType::ByteArray, {}}; }
  static JavaTypeRef Object(std::string className = "java.lang.Object") {
    return {JavaType::Object, std::move(className)};
  }

  // The JNI descriptor: "I", "Ljava/lang/String;", "[B", "Ljava/io/InputStream;".
  std::string Descriptor() const;
};

class JavaValue {
 public:
  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool value) : value_(value) {}
  JavaValue(std::int32_t value) : value_(value) {}
  JavaValue(std::int64_t value) : value_(value) {}
  JavaValue(float value) : value_(value) {}
  JavaValue(double value) : value_(value) {}
  JavaValue(std::string value) : value_(std::move(value)) {}
  JavaValue(std::string_view value) : value_(std::string(value)) {}
  JavaValue(const char* value) {
    if (value) value_ = std::string(value);
  }
  JavaValue(JavaByteArray value) {
    if (!value.IsNull()) value_ = std::move(value);
  }
  JavaValue(std::shared_ptr<JavaInstance> value) {
    if (value) value_ = std::move(value);
  }

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  // The kind of the value; null reads as Object.
  JavaType Type() const;

  // The typed contents; a value of another kind is a bridge error (invalid cast).
  bool AsBoolean() const;
  std::int32_t AsInt() const;
  std::int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  // Null for a null value.
  const std::string* AsString() const;
  JavaByteArray AsByteArray() const;
  std::shared_ptr<JavaInstance> AsObject() const;

  // The descriptor of the value's own type, for messages: a null value is "Ljava/lang/Object;",
  // an object is described by its class.
  std::string Descriptor() const;

 private:
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaByteArray,
               std::shared_ptr<JavaInstance>>
      value_;
};

using JavaArguments = std::span<const JavaValue>;

}  // namespace Android
