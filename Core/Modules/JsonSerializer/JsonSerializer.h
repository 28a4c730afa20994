#pragma once
// Objects to JSON text, by their fields (see JsonObjectUtility for which fields take part).
// The writer appends straight to one text builder; nothing it meets makes it throw: every
// value it cannot write is logged and written as null or left out.
//
//   Settings settings;                                  // a registered type
//   std::string json = JsonSerializer::Serialize(JsonSerializer::ViewOf(settings));
//
// What a value becomes, the first rule that applies deciding:
//   - a field marked GenericObjectAttribute: the generic-data path (below);
//   - none: null (while the top object is a generic-data provider, a field that holds none
//     is written from the provider's data instead);
//   - text: a string literal; an enumeration: its number, or its name in quotes when the
//     field or the enumeration type bears SerializeToJsonAsStringAttribute;
//   - a character (its UTF-16 code), a boolean or a number, bare or, with
//     SerializeToJsonAsStringAttribute on the field, as a string (a character as itself,
//     which reads back unambiguously, unlike a quoted code below 10). Numbers use the invariant
//     culture and the shortest text that reads back exactly. NaN and the infinities have no
//     JSON number form: they are written as the strings "NaN", "Infinity" and "-Infinity",
//     which the reader turns back into the same values;
//   - exactly a PropertyTree: its compact JSON; an ICustomJsonSerialization: the JSON of the
//     tree its Serialize() returns;
//   - a dictionary: an object of its entries (keys must be text, enumerations or primitives);
//   - an array of any rank: nested JSON arrays, row-major ("[[1,2],[3,4]]" for 2 x 2);
//   - a list or any other enumerable: an array of its elements, or, when its type bears
//     SerializeToJsonDirectlyAttribute, an object of its fields;
//   - any other object: an object of its fields, led by the type tag "core_InstanceType"
//     when ShouldEncodeInstanceType holds.
// Keys are escaped like any string literal, so every key gives valid JSON. Objects nested
// deeper than JsonParser::MaxDepth (which the reader would refuse; in practice a reference
// cycle) are logged and written as null.
//
// Generic-data path: with a provider, the field's key is written and its value comes from
// the provider's tree at the field's path: a scalar from that tree's "core_InstanceValue"
// text, a dictionary or list from its child trees, an object (null when nothing is stored)
// from the child trees named after its fields, led by the stored type tag. Without a
// provider the field is logged and left out.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "Core/Modules/JsonSerializer/JsonSerializationArgs.h"
#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/Value.h"

namespace Velmarin::Serialization::Json {

class JsonSerializer {
 public:
  JsonSerializer() = delete;

  // The key of the type tag and of a scalar's stored value in generic data.
  static constexpr std::string_view InstanceTypeKey = "core_InstanceType";
  static constexpr std::string_view InstanceValueKey = "core_InstanceValue";

  // A view of a value for the writer: an object deriving from System::Object is seen as its
  // dynamic type; a shared or weak pointer, an optional and any other value as they are.
  template <class T>
  static System::ValueView ViewOf(const T& value) {
    if constexpr (std::is_base_of_v<System::ValueView, T>) {
      return value;
    } else if constexpr (std::is_same_v<T, System::Instance>) {
      return value.Value();
    } else if constexpr (std::is_null_pointer_v<T>) {
      return {};
    } else if constexpr (std::is_base_of_v<System::Object, T>) {
      System::ValueView dynamic = System::ValueView::OfObject(value);
      return dynamic ? dynamic : System::ValueView::Of(value);
    } else {
      return System::ValueView::Of(value);
    }
  }

  // The JSON of the value, written with the key (`"key":value`) unless the key is empty.
  static std::string Serialize(const System::ValueView& objectToSerialize, std::string_view key = {});
  // The same with the caller's arguments: a builder is supplied when they have none (and
  // taken away again), the path starts empty, and the provider is the object when it
  // implements IGenericDataProvider. Returns the builder's text.
  static std::string Serialize(const System::ValueView& objectToSerialize, std::string_view key, JsonSerializationArgs& args);
  // Appends one value to args.builder: its key (unless empty) and its JSON. `field` is the
  // field the value was read from; none for the top value, elements and dictionary values.
  static void Serialize(const System::ValueView& value, std::string_view key, const System::FieldInfo* field,
                        const JsonSerializationArgs& args);

  // Whether an object of `type` written for `field` carries the type tag: the type (or a
  // base) bears EncodeInstanceTypeToJsonAttribute; or, for a field, the field bears it or
  // GenericObjectAttribute, or its declared type is abstract or an interface, or is a list
  // or array of such elements.
  static bool ShouldEncodeInstanceType(const System::FieldInfo* field, const System::Type& type);
  // The tag's text: the full name, a comma, a blank and the module ("Velmarin.Foo, Velmarin.Core").
  static std::string GetTypeTag(const System::Type& type);
};

}  // namespace Velmarin::Serialization::Json
