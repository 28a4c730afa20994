#pragma once
// Property trees (parsed JSON) to objects, by their fields (see JsonObjectUtility for which
// fields take part). Configuration nodes are read with it during the core's start.
//
//   System::Instance node = JsonDeserializer::DeserializeFromPropertyTree(&Type::Of<AdsConfig>(), tree);
//   std::shared_ptr<AdsConfig> config = JsonDeserializer::DeserializeFromPropertyTree<AdsConfig>(tree);
//
// Reading a tree as `type`:
//   1. No tree: ArgumentNullException "Property tree cannot be null" through Exceptions::Throw.
//   2. A non-empty "core_InstanceType" property names the type to create, resolved with
//      ReflectionUtility::GetTypeIncludingFormerNames. A tag naming a type that neither is,
//      derives from nor implements `type` is refused: the error is logged and the data is read
//      as `type` itself, or not at all (none) when `type` cannot be created. An unresolved
//      tag leaves `type`. Asked for a PropertyTree, a tag that names none gives the tree.
//   3. No type: ArgumentNullException "Type cannot be null when deserializing object".
//   4. System.Object, and PropertyTree: the tree itself (C++ has no untyped object arrays;
//      the tree is the object array or text-to-object dictionary the data describes).
//   5. An array type: the array reader. Its lengths come from the data: one dimension for
//      jagged arrays; for rank > 1 the first child of each level gives the next length.
//      Lengths whose product exceeds the entries the data holds (plus a small allowance for
//      ragged rows) are refused with an error: nothing is allocated from a claim alone.
//   6. Otherwise the object is created (ReflectionUtility::CreateInstanceOf; a type that
//      cannot be created raises System::MissingMethodException). An
//      ICustomJsonSerialization reads the tree itself; a list gets the tree's leaves, then
//      its child trees, appended in that order; a dictionary gets its entries; any other
//      object its fields: each leaf by its key (the field's name, else its
//      SerializeToJsonAsAttribute alias), then each child tree. Unknown keys are ignored,
//      missing keys keep the constructor's values.
//   7. Dictionaries and objects that implement IDeserializationCallback are told at the end.
//
// Leaves are converted with TryParseValueType; a text that does not convert, or a value that
// does not fit the field, logs "Can't parse and match type for field: {0} with value '{1}'"
// and leaves the field at its type's default.

#include <memory>
#include <string_view>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/JsonSerializer/DeserializationArgs.h"
#include "Core/Modules/JsonSerializer/JsonObjectType.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/Value.h"

namespace Velmarin::Serialization::Json {

class JsonDeserializer {
 public:
  JsonDeserializer() = delete;

  static System::Instance DeserializeFromPropertyTree(const System::Type* type, const PropertyTreePtr& propertyTree);
  static System::Instance DeserializeFromPropertyTree(const System::Type* type, const PropertyTreePtr& propertyTree,
                                                      DeserializationArgs& args);
  // The same for T: none when nothing was read; a result that is not a T (the tree itself
  // for an object type) is a System::InvalidCastException.
  template <class T>
  static std::shared_ptr<T> DeserializeFromPropertyTree(const PropertyTreePtr& propertyTree) {
    return As<T>(DeserializeFromPropertyTree(&System::Type::Of<T>(), propertyTree));
  }
  // Legacy: always a System::NotSupportedException.
  [[noreturn]] static void DeserializeFromContainer(const System::Type* type, const std::shared_ptr<System::Object>& container);

  // The array reader (type must be an array type).
  static System::Instance DeserializeArrayFromPropertyTree(const System::Type* type, const PropertyTreePtr& propertyTree,
                                                           DeserializationArgs& args);
  // The dictionary reader: adds the tree's entries to the dictionary. A key that is there
  // already is a System::ArgumentException.
  static void DeserializeDictionaryFromPropertyTree(const PropertyTreePtr& propertyTree, DeserializationArgs& args,
                                                    const System::ValueRef& dictionary);
  // The list reader: appends the tree's leaves, then its child trees.
  static void DeserializeListFromPropertyTree(const PropertyTreePtr& propertyTree, DeserializationArgs& args,
                                              const System::ValueRef& list);

  // The serializable field of the type that a key names: the first of that name, else the
  // first with that SerializeToJsonAsAttribute alias; null when none.
  static const System::FieldInfo* GetFieldForKey(const System::Type& type, std::string_view key, DeserializationArgs& args);
  // Sets the field of `object` from a leaf's text: with StringNullTreatment::Default the
  // text "null" makes it none (a value field its default); any other text is converted.
  static void ParseAndSetFieldValue(const System::ValueRef& object, const System::FieldInfo& field, std::string_view text,
                                    JsonObjectType objectType, const DeserializationArgs& args);

  // The text converted for `type`; on failure the error is logged with the field's name and
  // the conversion's default is given.
  static System::Boxed GetSerializedValue(const System::Type* type, std::string_view text, std::string_view fieldName,
                                          JsonObjectType objectType);
  // Converts a leaf's text for a type (a nullable type as its value type):
  //   boolean         "true" / "false" in any letter case, white space around allowed;
  //   character       a text of exactly one UTF-16 code unit gives it, else a code 0..65535
  //                   (a Number leaf is always a code, since the writer writes codes);
  //   float, double   every number style of the invariant culture: white space, a leading or
  //                   trailing sign, parentheses, "," thousands separators, "." decimal point,
  //                   exponent, the currency sign "¤"; also "NaN", "Infinity", "-Infinity";
  //   integers        white space, a leading sign and decimal digits, within the type's range;
  //   text            the text itself;
  //   enumeration     an integer (defined or not, within the underlying range), else an
  //                   exactly matching name;
  //   any other type  the text itself for String, Number and Boolean leaves, none for Object,
  //                   Array and Null; another objectType is a System::ArgumentOutOfRangeException.
  // False, with the type's default (false, zero, U+0000, the zero value) or none, on failure.
  static bool TryParseValueType(const System::Type* type, std::string_view text, System::Boxed& value,
                                JsonObjectType objectType = JsonObjectType::String);

 private:
  template <class T>
  static std::shared_ptr<T> As(const System::Instance& instance) {
    if (!instance) return nullptr;
    std::shared_ptr<T> typed = instance.As<T>();
    if (!typed) {
      throw System::InvalidCastException("Unable to cast object of type '" + instance.GetType()->FullName() + "' to type '" +
                                         System::Type::Of<T>().FullName() + "'.");
    }
    return typed;
  }
};

}  // namespace Velmarin::Serialization::Json
