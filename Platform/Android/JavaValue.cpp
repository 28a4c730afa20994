/*
 * Reads the bridge's tagged values and spells JNI descriptors for types and values. The variant's
 * active alternative is the sole record of a value's kind: the accessors match it exactly, without
 * numeric widening, and throw InvalidCastException on a mismatch. An object's descriptor comes
 * from its instance's class name, that of any other value from JavaTypeRef.
 */
#include "Platform/Android/JavaValue.h"

#include "Platform/Android/JavaInstance.h"
#include "Platform/Runtime/Exception.h"

namespace Android {

namespace {
std::string ClassDescriptor(std::string_view className) {
  std::string d = "L";
  // "java.net.URL" gives "Ljava/net/URL;"; a name already written with slashes passes unchanged.
  for (char c : className) d += c == '.' ? '/' : c;
  d += ';';
  return d;
}

[[noreturn]] void WrongKind(const char* wanted) {
  throw System::InvalidCastException(std::string("The Java value is not of type ") + wanted + ".");
}
}  // namespace

std::string JavaTypeRef::Descriptor() const {
  switch (type) {
    case JavaType::Void: return "V";
    case JavaType::Boolean: return "Z";
    case JavaType::Int: return "I";
    case JavaType::Long: return "J";
    case JavaType::Float: return "F";
    case JavaType::Double: return "D";
    case JavaType::String: return "Ljava/lang/String;";
    case JavaType::ByteArray: return "[B";
    case JavaType::Object: return ClassDescriptor(className.empty() ? "java.lang.Object" : className);
  }
  return "V";
}

JavaType JavaValue::Type() const {
  // The case numbers follow the order of the alternatives in the declaration of value_, so
  // reordering the variant means changing them too. Index 0 (null) and index 8 (an instance) both
  // fall to Object.
  switch (value_.index()) {
    case 1: return JavaType::Boolean;
    case 2: return JavaType::Int;
    case 3: return JavaType::Long;
    case 4: return JavaType::Float;
    case 5: return JavaType::Double;
    case 6: return JavaType::String;
    case 7: return JavaType::ByteArray;
    default: return JavaType::Object;
  }
}

bool JavaValue::AsBoolean() const {
  if (auto* v = std::get_if<bool>(&value_)) return *v;
  WrongKind("boolean");
}
std::int32_t JavaValue::AsInt() const {
  if (auto* v = std::get_if<std::int32_t>(&value_)) return *v;
  WrongKind("int");
}
std::int64_t JavaValue::AsLong() const {
  if (auto* v = std::get_if<std::int64_t>(&value_)) return *v;
  WrongKind("long");
}
float JavaValue::AsFloat() const {
  if (auto* v = std::get_if<float>(&value_)) return *v;
  WrongKind("float");
}
double JavaValue::AsDouble() const {
  if (auto* v = std::get_if<double>(&value_)) return *v;
  WrongKind("double");
}
const std::string* JavaValue::AsString() const {
  // Null is its own alternative and would fail the cast below, so it is answered first. The
  // pointer returned otherwise points into this value and must not outlive it or a new assignment
  // to it.
  if (IsNull()) return nullptr;
  if (auto* v = std::get_if<std::string>(&value_)) return v;
  WrongKind("java.lang.String");
}
JavaByteArray JavaValue::AsByteArray() const {
  if (IsNull()) return {};
  // The copy shares the underlying array, so writes through it show in this value too.
  if (auto* v = std::get_if<JavaByteArray>(&value_)) return *v;
  WrongKind("byte[]");
}
std::shared_ptr<JavaInstance> JavaValue::AsObject() const {
  if (IsNull()) return nullptr;
  if (auto* v = std::get_if<std::shared_ptr<JavaInstance>>(&value_)) return *v;
  WrongKind("java.lang.Object");
}

std::string JavaValue::Descriptor() const {
  // Dereferencing relies on the constructor storing a null pointer as the null alternative. A null
  // value therefore takes the line below, where the empty class name yields java.lang.Object.
  if (auto* object = std::get_if<std::shared_ptr<JavaInstance>>(&value_)) return ClassDescriptor((*object)->ClassName());
  return JavaTypeRef{Type(), {}}.Descriptor();
}

}  // namespace Android
