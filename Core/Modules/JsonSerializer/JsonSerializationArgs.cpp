/*
 * Makes copies of the serialization arguments whose path is one step deeper, leaving the caller's
 * arguments unchanged.
 */
#include "Core/Modules/JsonSerializer/JsonSerializationArgs.h"

#include <string_view>

namespace Velmarin::Serialization::Json {

namespace {
JsonSerializationArgs Extended(const JsonSerializationArgs& args, std::string_view segment) {
  JsonSerializationArgs deeper = args;
  // An empty path takes no slash: "" and "items" give "items", then index 0 gives "items/0".
  if (!deeper.currentPath.empty()) deeper.currentPath += '/';
  deeper.currentPath += segment;
  return deeper;
}
}  // namespace

JsonSerializationArgs JsonSerializationArgs::GoDeeper(const System::FieldInfo& field) const {
  return Extended(*this, field.Name());
}

JsonSerializationArgs JsonSerializationArgs::GoDeeper(std::size_t index) const {
  return Extended(*this, std::to_string(index));
}

}  // namespace Velmarin::Serialization::Json
