/*
 * Joins the text layer to the object deserializer in two steps: text becomes a property tree, and
 * the tree is read into an instance of the requested type. The private helpers finish the work of
 * the header's serialization templates.
 */
#include "Core/Modules/JsonSerializer/JsonObjects.h"

#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonUtility.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::Serialization::Json {

std::string JsonObjects::Indented(std::string json, bool prettyPrint) {
  return prettyPrint ? JsonUtility::PrettyPrintJson(json) : json;
}

PropertyTreePtr JsonObjects::Parse(std::string_view json) { return Json::GetPropertyTreeFromJson(json); }

System::Instance JsonObjects::DeserializeFromPropertyTree(const System::Type* type, const PropertyTreePtr& propertyTree) {
  return JsonDeserializer::DeserializeFromPropertyTree(type, propertyTree);
}

System::Instance JsonObjects::DeserializeFromString(const System::Type* type, std::string_view input,
                                                    StringNullTreatment stringNullTreatment) {
  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(input);
  // The empty instance returned here reaches the typed template in the header, which turns it into
  // nullptr before its cast check.
  if (!tree) {
    Log::Error("Can't deserialize as object");
    return {};
  }
  DeserializationArgs args;
  args.stringNullTreatment = stringNullTreatment;
  return JsonDeserializer::DeserializeFromPropertyTree(type, tree, args);
}

System::Instance JsonObjects::DeserializeFromContainer(const System::Type* type, const std::shared_ptr<System::Object>& container) {
  // The cast gives null both for a null container and for an object of another class, so either
  // yields an empty instance, with nothing logged here.
  if (auto tree = std::dynamic_pointer_cast<PropertyTree>(container)) return DeserializeFromPropertyTree(type, tree);
  return {};
}

}  // namespace Velmarin::Serialization::Json
