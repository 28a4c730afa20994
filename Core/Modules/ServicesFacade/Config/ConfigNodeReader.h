#pragma once
// What the configuration needs of the JSON object layer: reading an object from a subtree,
// converting a leaf's text for a type, and finding the field a key names. One place, so
// that the node cache and the live updates read values exactly as the deserializer does.

#include <string_view>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Config {

class ConfigNodeReader {
 public:
  ConfigNodeReader() = delete;

  // An object of `type` (or of the type its data names) read from the tree; may throw.
  static System::Instance Deserialize(const System::Type& type, const PropertyTreePtr& tree);
  // The text converted for `type` as a leaf of type String converts; false, with the
  // conversion's default in `value`, when it does not convert.
  static bool TryParseValue(const System::Type& type, std::string_view text, System::Boxed& value);
  // The same conversion for a field; a text that does not convert is logged as the
  // deserializer logs it ("Can't parse and match type for field: ...") and gives the default.
  static System::Boxed ConvertText(const System::Type& type, std::string_view text, std::string_view fieldName);
  // The instance field of the type or its bases that a patch key names: the field of that
  // exact name, else the field whose serialization alias is the key; null when none.
  static const System::FieldInfo* FindField(const System::Type& type, std::string_view key);
};

}  // namespace Velmarin::Config
