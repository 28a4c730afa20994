#pragma once
// The object half of the JSON facade: objects to text and property trees, and back. (These
// are the members Json offers for objects; they live here beside the text layer's Json.)
//
//   std::string text = JsonObjects::SerializeToString(settings);               // compact
//   std::string shown = JsonObjects::SerializeToString(settings, true);        // indented
//   std::shared_ptr<Settings> copy = JsonObjects::DeserializeFromString<Settings>(text);
//   System::Instance node = JsonObjects::DeserializeFromPropertyTree(&type, tree);
//
// Values are taken as JsonSerializer::ViewOf takes them: objects deriving from
// System::Object as their dynamic type, shared pointers, optional values and plain values
// (registered structs, lists, maps, arrays, scalars and texts) as they are.

#include <memory>
#include <string>
#include <string_view>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/JsonSerializer/JsonDeserializer.h"
#include "Core/Modules/JsonSerializer/JsonSerializer.h"
#include "Core/Modules/JsonSerializer/StringNullTreatment.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/Value.h"

namespace Velmarin::Serialization::Json {

class JsonObjects {
 public:
  JsonObjects() = delete;

  // Compact JSON of the value; with prettyPrint re-indented by JsonUtility::PrettyPrintJson.
  template <class T>
  static std::string SerializeToString(const T& value) {
    return JsonSerializer::Serialize(JsonSerializer::ViewOf(value));
  }
  template <class T>
  static std::string SerializeToString(const T& value, bool prettyPrint) {
    return Indented(SerializeToString(value), prettyPrint);
  }
  // The compact JSON parsed again.
  template <class T>
  static PropertyTreePtr SerializeToPropertyTree(const T& value) {
    return Parse(SerializeToString(value));
  }
  // Legacy name of SerializeToPropertyTree.
  template <class T>
  static PropertyTreePtr SerializeToContainer(const T& value) {
    return SerializeToPropertyTree(value);
  }

  static System::Instance DeserializeFromPropertyTree(const System::Type* type, const PropertyTreePtr& propertyTree);
  template <class T>
  static std::shared_ptr<T> DeserializeFromPropertyTree(const PropertyTreePtr& propertyTree) {
    return JsonDeserializer::DeserializeFromPropertyTree<T>(propertyTree);
  }
  // Parses the text (format errors are thrown) and reads the tree; no tree logs "Can't
  // deserialize as object" and gives none.
  static System::Instance DeserializeFromString(const System::Type* type, std::string_view input,
                                                StringNullTreatment stringNullTreatment = StringNullTreatment::Default);
  // The same for T; a result that is not a T is a System::InvalidCastException.
  template <class T>
  static std::shared_ptr<T> DeserializeFromString(std::string_view input,
                                                  StringNullTreatment stringNullTreatment = StringNullTreatment::Default) {
    const System::Instance result = DeserializeFromString(&System::Type::Of<T>(), input, stringNullTreatment);
    if (!result) return nullptr;
    std::shared_ptr<T> typed = result.As<T>();
    if (!typed) {
      throw System::InvalidCastException("Unable to cast object of type '" + result.GetType()->FullName() + "' to type '" +
                                         System::Type::Of<T>().FullName() + "'.");
    }
    return typed;
  }
  // Legacy name: the tree version for a property tree, none for any other object.
  static System::Instance DeserializeFromContainer(const System::Type* type, const std::shared_ptr<System::Object>& container);

 private:
  static std::string Indented(std::string json, bool prettyPrint);
  static PropertyTreePtr Parse(std::string_view json);
};

}  // namespace Velmarin::Serialization::Json
