/*
 * Turns a runtime-described value into compact JSON by walking it recursively and appending to one
 * shared string, args.builder. The public Serialize calls set up the arguments and enter
 * Writer::Value, which picks a form by runtime type and recurses through the object, array, list
 * and dictionary writers. When the top object is a generic-data provider, null fields and fields
 * marked as generic are written from the provider's stored data instead, found by path and shaped
 * by the declared type. The path must therefore be extended in step with the descent, while the
 * depth count ends runaway nesting.
 */
#include "Core/Modules/JsonSerializer/JsonSerializer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/JsonSerializer/EncodeInstanceTypeToJsonAttribute.h"
#include "Core/Modules/JsonSerializer/GenericObjectAttribute.h"
#include "Core/Modules/JsonSerializer/ICustomJsonSerialization.h"
#include "Core/Modules/JsonSerializer/IGenericDataProvider.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonDeserializer.h"
#include "Core/Modules/JsonSerializer/JsonObjectUtility.h"
#include "Core/Modules/JsonSerializer/JsonParser.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonAsAttribute.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonAsStringAttribute.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonDirectlyAttribute.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::Serialization::Json {

using System::FieldInfo;
using System::ScalarKind;
using System::Type;
using System::ValueView;
using Utility::ReflectionUtility;
using Args = JsonSerializationArgs;

namespace {

// The reader refuses documents nested deeper than this, so nothing deeper is written.
constexpr int kMaxDepth = JsonParser::MaxDepth;

// Copies the bytes out, so that p needs no particular alignment; T must be trivially copyable and
// match the scalar kind stored there.
template <class T>
T Read(const void* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The longest result, -9223372036854775808, has 20 characters, so to_chars can't run out of the 24
// and its error code needs no check. It writes no terminator; the returned pointer marks the end.
void AppendSigned(std::string& out, std::int64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A floating-point value: the shortest invariant text that reads back exactly. NaN and the
// infinities have no JSON number form; they are written as the strings the reader's number
// parse accepts.
void AppendFloating(std::string& out, double value, bool single, bool quoted) {
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "\"NaN\"" : value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
    return;
  }
  if (quoted) out += '"';
  // A float arrives widened to double, so 0.1f is 0.10000000149011612 by now; the flag tells the
  // formatter that it was a float.
  System::Detail::AppendFloating(out, value, single, {});
  if (quoted) out += '"';
}

// Strings and enumerations count as scalars here too, not just numbers, booleans and characters.
bool IsScalar(const Type& type) { return type.Scalar() != ScalarKind::None; }

// A boolean, character or number held at `p`, of the scalar kind `kind`.
void AppendScalar(std::string& out, ScalarKind kind, const void* p, bool quoted) {
  // Floating-point values leave before the shared quoting below, because NaN and the infinities
  // bring their own quotes and would otherwise get two pairs.
  if (kind == ScalarKind::Single || kind == ScalarKind::Double) {
    AppendFloating(out, kind == ScalarKind::Single ? Read<float>(p) : Read<double>(p), kind == ScalarKind::Single, quoted);
    return;
  }
  if (kind == ScalarKind::Char && quoted) {
    // As a string a character is itself (a code in quotes would read back as the digit for
    // codes below 10); a lone surrogate has no text form and stays a code.
    const char16_t unit = Read<char16_t>(p);
    if (unit < 0xD800 || unit > 0xDFFF) {
      Json::AppendQuoted(out, System::Utf::FromCodeUnit(unit));
      return;
    }
  }
  if (quoted) out += '"';
  switch (kind) {
    case ScalarKind::Boolean: out += Read<bool>(p) ? "true" : "false"; break;
    // Unquoted, 'A' is written as its code 65. Quoted, only a lone surrogate gets this far, so
    // 0xD800 gives "55296".
    case ScalarKind::Char: AppendUnsigned(out, Read<char16_t>(p)); break;
    case ScalarKind::SByte: AppendSigned(out, Read<std::int8_t>(p)); break;
    case ScalarKind::Byte: AppendUnsigned(out, Read<std::uint8_t>(p)); break;
    case ScalarKind::Int16: AppendSigned(out, Read<std::int16_t>(p)); break;
    case ScalarKind::UInt16: AppendUnsigned(out, Read<std::uint16_t>(p)); break;
    case ScalarKind::Int32: AppendSigned(out, Read<std::int32_t>(p)); break;
    case ScalarKind::UInt32: AppendUnsigned(out, Read<std::uint32_t>(p)); break;
    case ScalarKind::Int64: AppendSigned(out, Read<std::int64_t>(p)); break;
    case ScalarKind::UInt64: AppendUnsigned(out, Read<std::uint64_t>(p)); break;
    default: break;
  }
  if (quoted) out += '"';
}

// An enumeration's name: its declared name, else the runtime's text (flag names, or the number).
std::string EnumName(const Type& type, std::int64_t value) {
  const std::string_view name = type.GetEnumName(value);
  return name.empty() ? type.BoxEnum(value).ToString() : std::string(name);
}

// Enumeration values travel as signed 64-bit integers whatever their underlying type. For an
// unsigned 64-bit one the cast restores the real number: a carried -1 is written as
// 18446744073709551615.
void AppendEnumNumber(std::string& out, const Type& type, std::int64_t value) {
  if (type.EnumUnderlyingKind() == ScalarKind::UInt64) {
    AppendUnsigned(out, static_cast<std::uint64_t>(value));
  } else {
    AppendSigned(out, value);
  }
}

// The attribute counts on the field or on the enumeration type itself. List elements and
// dictionary values come without a field, so for them only the type's attribute decides.
bool EnumAsString(const FieldInfo* field, const Type& type) {
  return (field && field->IsDefined<SerializeToJsonAsStringAttribute>()) || type.IsDefined<SerializeToJsonAsStringAttribute>();
}

// The address is that of the concrete object, and its Object base need not start at the same
// place. The type's own cast finds the base; a plain static_cast from the untyped address would
// not adjust it.
const System::Object* AsObject(const void* address, const Type& type) {
  return static_cast<const System::Object*>(type.CastTo(address, Type::Of<System::Object>()));
}

// The alias changes only the key in the JSON. Provider paths are built from the field's declared
// name, so a field "name" with alias "n" is written under "n" but looked up as "name".
std::string_view KeyOf(const FieldInfo& field) {
  if (const auto* alias = field.GetAttribute<SerializeToJsonAsAttribute>()) return alias->Alias;
  return field.Name();
}

// An empty key writes neither text nor colon. Callers rely on this for array elements and for
// dictionary values whose key is already written.
void AppendKey(std::string& out, std::string_view key) {
  if (key.empty()) return;
  Json::AppendQuoted(out, key);
  out += ':';
}

// Has to build paths the same way as GoDeeper, since both address the same provider data: "a" and
// "0" give "a/0", and an empty path gives just the segment.
std::string JoinPath(std::string_view path, std::string_view segment) {
  std::string joined(path);
  if (!joined.empty()) joined += '/';
  joined += segment;
  return joined;
}

// The deeper arguments are only made when a provider is present: without one the path is
// never read.
template <class F>
void WithDeeper(const Args& args, const FieldInfo* field, F&& write) {
  // List elements have no field; List has already put their index into the path, so their
  // arguments pass through unchanged.
  if (field && args.dataProvider) {
    const Args deeper = args.GoDeeper(*field);
    write(deeper);
  } else {
    write(args);
  }
}

// Holds no state of its own: the output, provider and path come in through args, and depth counts
// the nested values above the current one. The generic methods take their path as a separate
// parameter and leave args.currentPath as it was.
class Writer {
 public:
  // Appends the value; false when nothing at all was written (not even the key).
  static bool Value(const ValueView& value, std::string_view key, const FieldInfo* field, const Args& args, int depth);

 private:
  static void Object(const ValueView& value, const Type& type, const FieldInfo* field, const Args& args, int depth);
  static void Array(const ValueView& value, const Args& args, int depth);
  static void List(const ValueView& value, const Args& args, int depth);
  static void Dictionary(const ValueView& value, const Type& type, const Args& args, int depth);
  static void DictionaryKey(std::string& out, const ValueView& key);

  // The generic-data path for a field; false when nothing was written.
  static bool GenericField(const FieldInfo& field, std::string_view key, const Args& args, int depth);
  static void GenericValue(const Type& declared, const FieldInfo* field, const std::string& path, const Args& args, int depth);
  static void GenericObject(const Type& declared, const FieldInfo* field, const std::string& path,
                            const PropertyTreePtr& data, const Args& args, int depth);

  static bool TooDeep(const ValueView& value, std::string_view key, const Args& args, int depth);
};

// Ends the recursion for a reference cycle, which would never reach a leaf. The outermost value
// has depth 0, so containers at depths 0 to 255 are written, which makes the 256 levels the reader
// takes. The key is already in the output by now, hence the null to complete the pair.
bool Writer::TooDeep(const ValueView& value, std::string_view key, const Args& args, int depth) {
  if (depth < kMaxDepth) return false;
  const Type* type = value.RuntimeType();
  Log::ErrorFormat("Can't serialize the value of type {0} with key {1}: it nests more than {2} levels deep (a reference cycle?). It is written as null.",
                   type ? type->FullName() : std::string("null"), key, kMaxDepth);
  *args.builder += "null";
  return true;
}

bool Writer::Value(const ValueView& value, std::string_view key, const FieldInfo* field, const Args& args, int depth) {
  std::string& out = *args.builder;
  // Comes before the key is written, because GenericField may write nothing and must then leave no
  // key behind. The field's actual value is ignored on this path.
  if (field && field->IsDefined<GenericObjectAttribute>()) return GenericField(*field, key, args, depth);
  AppendKey(out, key);

  const Type* type = value.RuntimeType();
  if (!type) {
    // A null field of a provider's graph may still have stored data. With no runtime type to go
    // by, the declared type decides the form. A null without a field, such as a list element,
    // stays null.
    if (args.dataProvider && field) {
      GenericValue(field->FieldType(), field, args.GoDeeper(*field).currentPath, args, depth);
    } else {
      out += "null";
    }
    return true;
  }
  const void* address = value.Address();

  switch (type->Scalar()) {
    case ScalarKind::String:
      Json::AppendQuoted(out, *static_cast<const std::string*>(address));
      return true;
    case ScalarKind::Enum:
      if (EnumAsString(field, *type)) {
        Json::AppendQuoted(out, EnumName(*type, value.EnumValue()));
      } else {
        AppendEnumNumber(out, *type, value.EnumValue());
      }
      return true;
    case ScalarKind::None:
      break;
    // Numbers, booleans and characters are quoted only at the request of the field's attribute;
    // elements without a field are written bare.
    default:
      AppendScalar(out, type->Scalar(), address, field && field->IsDefined<SerializeToJsonAsStringAttribute>());
      return true;
  }

  // Has to come before the reflective cases below, which would write the tree's own members or
  // elements instead of the JSON it stands for.
  if (type == &Type::Of<PropertyTree>()) {
    JsonParser::AppendJson(out, *static_cast<const PropertyTree*>(address));
    return true;
  }
  const System::Object* object = AsObject(address, *type);
  // An object that serializes itself takes precedence over its shape, so even a list or dictionary
  // type can replace its default form. dynamic_cast gives null for a null pointer, so the cast
  // result needs no separate check.
  if (const auto* custom = dynamic_cast<const ICustomJsonSerialization*>(object)) {
    if (const PropertyTreePtr tree = custom->Serialize()) {
      JsonParser::AppendJson(out, *tree);
    } else {
      out += "null";
    }
    return true;
  }
  // Checked only after the scalars have returned, so a number or string at depth 256 is still
  // written.
  if (TooDeep(value, key, args, depth)) return true;

  // Dictionaries are tested before lists, since a dictionary type that is also enumerable would
  // otherwise come out as an array. A type that only has the interface goes in too, and Dictionary
  // reports it and writes null.
  if (type->DictionaryOperations() || Type::Of<System::Collections::IDictionary>().IsAssignableFrom(*type)) {
    WithDeeper(args, field, [&](const Args& a) { Dictionary(value, *type, a, depth); });
    return true;
  }
  // Arrays are tested before lists because Array nests brackets by rank, while List writes one
  // flat sequence.
  if (type->IsArray()) {
    Array(value, args, depth);
    return true;
  }
  if (type->ListOperations() || Type::Of<System::Collections::IEnumerable>().IsAssignableFrom(*type)) {
    // An enumerable type with this attribute is written through its fields, as an object, and its
    // elements are not enumerated.
    if (type->IsDefined<SerializeToJsonDirectlyAttribute>(true)) {
      WithDeeper(args, field, [&](const Args& a) { Object(value, *type, field, a, depth); });
    } else {
      WithDeeper(args, field, [&](const Args& a) { List(value, a, depth); });
    }
    return true;
  }
  if (!type->IsPrimitive()) {
    WithDeeper(args, field, [&](const Args& a) { Object(value, *type, field, a, depth); });
    return true;
  }
  // Nothing else is left but primitives without a value form; null keeps the text valid.
  Log::ErrorFormat("Unable to parse object {0} of type {1} with key {2}", value.Box(), type->FullName(), key);
  out += "null";
  return true;
}

// Writes the type tag first when one is needed, then the serializable fields in the order
// GetSerializableFields gives them. Fields are one level deeper than the object.
void Writer::Object(const ValueView& value, const Type& type, const FieldInfo* field, const Args& args, int depth) {
  std::string& out = *args.builder;
  out += '{';
  bool first = true;
  if (JsonSerializer::ShouldEncodeInstanceType(field, type)) {
    AppendKey(out, JsonSerializer::InstanceTypeKey);
    Json::AppendQuoted(out, JsonSerializer::GetTypeTag(type));
    first = false;
  }
  for (const FieldInfo* member : JsonObjectUtility::GetSerializableFields(&type, args.dontSerializeFieldAttributesTypes)) {
    // The separator goes out before it is known whether the field writes anything. If field a
    // writes nothing and b is 1, the output is cut back to this mark and first stays true, giving
    // {"b":1} without a leading comma.
    const std::size_t mark = out.size();
    if (!first) out += ',';
    if (Value(value.Field(*member), KeyOf(*member), member, args, depth + 1)) {
      first = false;
    } else {
      out.resize(mark);  // a field that wrote nothing takes its separator with it
    }
  }
  out += '}';
}

// Writes an array of any rank from its flat element order, the last dimension running fastest. For
// 2 by 3 the strides are 6 and 3, and the elements 1 to 6 give [[1,2,3],[4,5,6]].
void Writer::Array(const ValueView& value, const Args& args, int depth) {
  std::string& out = *args.builder;
  const std::size_t count = value.Count();
  const std::size_t rank = value.Rank();
  if (count == 0 || rank == 0) {
    out += "[]";
    return;
  }
  // stride[d]: the number of elements one step in dimension d - 1 spans.
  std::vector<std::size_t> stride(rank);
  std::size_t product = 1;
  for (std::size_t d = rank; d-- > 0;) {
    product *= value.Length(d);
    stride[d] = product;
  }
  for (std::size_t n = 0; n < count; ++n) {
    // Opens one bracket for each dimension that begins at this element: in the 2 by 3 case two at
    // n = 0, one at n = 3 and none elsewhere.
    for (std::size_t d = 0; d < rank; ++d)
      if (n % stride[d] == 0) out += '[';
    Value(value.Element(n), {}, nullptr, args, depth + 1);
    const std::size_t m = n + 1;
    // Closes finished dimensions from the innermost outwards and stops with a comma at the first
    // unfinished one. After the third of 2 by 3 elements, 3 % 3 is 0 and closes the row, then 3 %
    // 6 is not and gives the comma; after the sixth both close and no comma follows.
    for (std::size_t d = rank; d-- > 0;) {
      if (m % stride[d] != 0) {
        out += ',';
        break;
      }
      out += ']';
    }
  }
}

void Writer::List(const ValueView& value, const Args& args, int depth) {
  std::string& out = *args.builder;
  out += '[';
  const std::size_t count = value.Count();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    // The path gets the index, such as "items/0", only when a provider may read it; otherwise the
    // copy of the arguments for each element is saved.
    if (args.dataProvider) {
      Value(value.Element(i), {}, nullptr, args.GoDeeper(i), depth + 1);
    } else {
      Value(value.Element(i), {}, nullptr, args, depth + 1);
    }
  }
  out += ']';
}

// JSON keys must be strings, so the scalars are forced into quotes: the number 5 gives "5":.
// Unlike AppendKey, an empty or null key still writes "" and the colon, since a dictionary entry
// can't go without one.
void Writer::DictionaryKey(std::string& out, const ValueView& key) {
  const Type* type = key.RuntimeType();
  if (!type) {
    out += "\"\"";
  } else if (const std::string* text = key.Text()) {
    Json::AppendQuoted(out, *text);
  } else if (type->IsEnum()) {
    Json::AppendQuoted(out, EnumName(*type, key.EnumValue()));
  } else {
    AppendScalar(out, type->Scalar(), key.Address(), true);
  }
  out += ':';
}

void Writer::Dictionary(const ValueView& value, const Type& type, const Args& args, int depth) {
  std::string& out = *args.builder;
  // Each check below writes null in place of the dictionary, so the key or separator already
  // written still gets a value. All of them must run before the opening brace.
  if (!type.IsGenericType()) {
    Log::Error("Can't serialize non-generic dictionary");
    out += "null";
    return;
  }
  const auto arguments = type.GetGenericArguments();
  if (arguments.size() != 2) {
    Log::Error("Can't serialize dictionary of different number of args than 2!");
    out += "null";
    return;
  }
  const Type& keyType = *arguments[0];
  // Only keys with a one-string text form are accepted: primitives, enumerations and strings.
  if (!keyType.IsPrimitive() && !keyType.IsEnum() && keyType.Scalar() != ScalarKind::String) {
    Log::ErrorFormat("Type {0} can't be used as a key in serialized dictionary!", keyType.FullName());
    out += "null";
    return;
  }
  if (!type.DictionaryOperations()) {
    Log::ErrorFormat("Unable to parse object {0} of type {1} with key {2}", value.Box(), type.FullName(), args.currentPath);
    out += "null";
    return;
  }
  out += '{';
  const std::size_t count = value.Count();
  for (std::size_t i = 0; i < count; ++i) {
    // The comma can go out first because a value without a field always writes something; only a
    // generic field can write nothing. The key passed on is empty as DictionaryKey has just
    // written it.
    if (i > 0) out += ',';
    DictionaryKey(out, value.KeyAt(i));
    Value(value.ValueAt(i), {}, nullptr, args, depth + 1);
  }
  out += '}';
}

// ---- Generic data

bool Writer::GenericField(const FieldInfo& field, std::string_view key, const Args& args, int depth) {
  // Without a provider there is no data to write. False makes Object remove the comma it put
  // before this field.
  if (!args.dataProvider) {
    Log::ErrorFormat("Could not serialize generic data of the {0}", field.FieldType().FullName());
    return false;
  }
  AppendKey(*args.builder, key);
  GenericValue(field.FieldType(), &field, args.GoDeeper(field).currentPath, args, depth);
  return true;
}

// Writes the data stored at path in the form of the declared type, looking it up anew at each
// level. It always writes a complete value, so callers may put the key and comma out beforehand.
void Writer::GenericValue(const Type& declaredType, const FieldInfo* field, const std::string& path, const Args& args,
                          int depth) {
  std::string& out = *args.builder;
  // A nullable type is handled as the type it wraps, so a nullable integer field takes the integer
  // path.
  const Type& declared = declaredType.GetNullableUnderlyingType() ? *declaredType.GetNullableUnderlyingType() : declaredType;
  const PropertyTreePtr data = args.dataProvider->GetGenericData(path);

  // A scalar is stored as a property under InstanceValueKey in the tree at its path. With no tree
  // or no such property the text is empty, and a string field is then written as "" rather than
  // null.
  if (IsScalar(declared)) {
    const StringPropertyPtr stored = data ? data->GetProperty(JsonSerializer::InstanceValueKey) : nullptr;
    const std::string text = stored ? stored->Value() : std::string();
    if (declared.Scalar() == ScalarKind::String) {
      Json::AppendQuoted(out, text);
      return;
    }
    // The stored text is converted, so that only valid JSON is written.
    System::Boxed converted;
    if (!text.empty()) converted = JsonDeserializer::GetSerializedValue(&declared, text, path, JsonObjectType::String);
    // Covers both absent text and text whose conversion gave null, by parsing the empty text for
    // the declared type instead.
    if (converted.IsNull()) JsonDeserializer::TryParseValueType(&declared, {}, converted, JsonObjectType::String);
    // Enumerations are settled before the switch, which goes by the boxed kind and knows nothing
    // of names.
    if (declared.IsEnum()) {
      const std::int64_t number = converted.AsInt64();
      if (EnumAsString(field, declared)) {
        Json::AppendQuoted(out, EnumName(declared, number));
      } else {
        AppendEnumNumber(out, declared, number);
      }
      return;
    }
    const bool quoted = field && field->IsDefined<SerializeToJsonAsStringAttribute>();
    switch (converted.GetKind()) {
      case System::Boxed::Kind::Boolean: {
        const bool b = converted.AsBoolean();
        AppendScalar(out, ScalarKind::Boolean, &b, quoted);
        return;
      }
      case System::Boxed::Kind::Char: {
        const char16_t c = converted.AsChar();
        AppendScalar(out, ScalarKind::Char, &c, quoted);
        return;
      }
      case System::Boxed::Kind::Single:
      case System::Boxed::Kind::Double:
        AppendFloating(out, converted.AsDouble(), converted.GetKind() == System::Boxed::Kind::Single, quoted);
        return;
      // These stay unsigned all the way: 18446744073709551615 doesn't fit the signed 64-bit
      // integer of the default case.
      case System::Boxed::Kind::UInt32:
      case System::Boxed::Kind::UInt64: {
        const std::uint64_t u = converted.AsUInt64();
        AppendScalar(out, ScalarKind::UInt64, &u, quoted);
        return;
      }
      default: {
        const std::int64_t i = converted.AsInt64();
        AppendScalar(out, ScalarKind::Int64, &i, quoted);
        return;
      }
    }
  }

  // The same limit as in TooDeep, which can't be used here because there is no value to inspect,
  // only a path.
  if (depth >= kMaxDepth) {
    Log::ErrorFormat("Can't serialize generic data at {0}: it nests more than {1} levels deep. It is written as null.", path,
                     kMaxDepth);
    out += "null";
    return;
  }
  if (ReflectionUtility::IsDictionary(&declared) || ReflectionUtility::IsListOrArray(&declared)) {
    const bool dictionary = ReflectionUtility::IsDictionary(&declared);
    const auto arguments = declared.GetGenericArguments();
    // The element type shapes each child: the second generic argument for a dictionary, the item
    // type otherwise. If it can't be determined, the brackets are written empty.
    const Type* element = dictionary ? (arguments.size() == 2 ? arguments[1] : nullptr)
                                     : ReflectionUtility::GetArrayTypeElementType(&declared);
    out += dictionary ? '{' : '[';
    if (data && element) {
      bool first = true;
      // Children are written in the tree's own order, and each key extends the path even for
      // arrays, which don't write it. Child "0" under "items" is read from "items/0".
      for (const auto& [key, child] : data->PropertyTrees()) {
        if (!first) out += ',';
        first = false;
        if (dictionary) AppendKey(out, key);
        GenericValue(*element, nullptr, JoinPath(path, key), args, depth + 1);
      }
    }
    out += dictionary ? '}' : ']';
    return;
  }
  if (!declared.IsPrimitive()) {
    GenericObject(declared, field, path, data, args, depth);
    return;
  }
  Log::ErrorFormat("Unable to serialize generic object object {0} of type {1}", path, declared.FullName());
  out += "null";
}

void Writer::GenericObject(const Type& declared, const FieldInfo* field, const std::string& path, const PropertyTreePtr& data,
                           const Args& args, int depth) {
  std::string& out = *args.builder;
  // Missing data gives null here, unlike scalars and containers, which are written with an empty
  // or default form.
  if (!data) {
    out += "null";
    return;
  }
  out += '{';
  bool first = true;
  const Type* type = &declared;
  const StringPropertyPtr* found = data->Properties().Find(JsonSerializer::InstanceTypeKey);
  const StringPropertyPtr tag = found ? *found : nullptr;
  // The tag needs both a stored type name and a declaration that calls for one. It is the stored
  // text that is written, even if no matching type is found; the declared type's fields then
  // follow.
  if (tag && !tag->Value().empty() && JsonSerializer::ShouldEncodeInstanceType(field, declared)) {
    AppendKey(out, JsonSerializer::InstanceTypeKey);
    Json::AppendQuoted(out, tag->Value());
    first = false;
    // The stored type's fields are written when it is one of the declared type.
    if (const Type* stored = ReflectionUtility::GetTypeIncludingFormerNames(tag->Value());
        stored && declared.IsAssignableFrom(*stored)) {
      type = stored;
    }
  }
  // No rollback is needed as in Object, because GenericValue always writes a value. The key uses
  // the alias, while the path uses the declared name.
  for (const FieldInfo* member : JsonObjectUtility::GetSerializableFields(type, args.dontSerializeFieldAttributesTypes)) {
    if (!first) out += ',';
    first = false;
    AppendKey(out, KeyOf(*member));
    GenericValue(member->FieldType(), member, JoinPath(path, member->Name()), args, depth + 1);
  }
  out += '}';
}

}  // namespace

std::string JsonSerializer::Serialize(const ValueView& objectToSerialize, std::string_view key) {
  Args args;
  return Serialize(objectToSerialize, key, args);
}

// With no builder supplied, the text goes to a local string and the pointer is cleared again
// before returning, so args never keeps the address of a dead local. With a supplied builder the
// result is a copy of its whole content, including text that was there before the call.
std::string JsonSerializer::Serialize(const ValueView& objectToSerialize, std::string_view key, Args& args) {
  std::string local;
  const bool supplied = args.builder == nullptr;
  if (supplied) args.builder = &local;
  // Path and provider are set anew, so args left over from an earlier call can be used again. The
  // provider is the top object or none; objects further down are not considered.
  args.currentPath.clear();
  args.dataProvider = nullptr;
  if (const void* address = objectToSerialize.Address()) {
    const System::Object* object = AsObject(address, *objectToSerialize.RuntimeType());
    args.dataProvider = const_cast<IGenericDataProvider*>(dynamic_cast<const IGenericDataProvider*>(object));
  }
  Writer::Value(objectToSerialize, key, nullptr, args, 0);
  if (supplied) {
    args.builder = nullptr;
    return local;
  }
  return *args.builder;
}

// Writes into output already under way: unlike the overloads above it keeps the path and provider
// of args, and without a builder it does nothing.
void JsonSerializer::Serialize(const ValueView& value, std::string_view key, const FieldInfo* field, const Args& args) {
  if (!args.builder) return;
  Writer::Value(value, key, field, args, 0);
}

// The attribute on the type is enough by itself. The other reasons depend on the field, so a value
// without one is tagged only through its type.
bool JsonSerializer::ShouldEncodeInstanceType(const FieldInfo* field, const Type& type) {
  if (type.IsDefined<EncodeInstanceTypeToJsonAttribute>(true)) return true;
  if (!field) return false;
  if (field->IsDefined<EncodeInstanceTypeToJsonAttribute>() || field->IsDefined<GenericObjectAttribute>()) return true;
  const Type& declared = field->FieldType();
  // An abstract declared type can't be instantiated, so a reader needs the tag to know which
  // concrete type to create.
  if (declared.IsAbstract()) return true;
  if (ReflectionUtility::IsListOrArray(&declared)) {
    const Type* element = ReflectionUtility::GetArrayTypeElementType(&declared);
    return element && element->IsAbstract();
  }
  return false;
}

// Gives the tag for a live object; GenericObject instead passes on the tag text its provider
// stored.
std::string JsonSerializer::GetTypeTag(const Type& type) {
  return ReflectionUtility::StripAssemblyFullyQualifiedTypeName(type.AssemblyQualifiedName());
}

}  // namespace Velmarin::Serialization::Json
