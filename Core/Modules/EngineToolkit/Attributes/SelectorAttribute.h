#pragma once
// Marks of configuration fields whose value an editing tool picks from a list: the list's
// look (a label, a search box, an entry for "no value", free typing) and the texts it shows
// when a value is empty or nothing can be offered. The marks describe editing only; the
// running app never reads them.
//
//   f.Public("scene", &Node::scene).With<SceneSelectorAttribute>();
//   f.Public("kind", &Node::kind).With<TypeSelectorAttribute>("Velmarin.IAdUnitProvider");

#include <string>
#include <utility>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin {

class SelectorAttribute : public System::Attribute {
 public:
  static constexpr const char* DefaultEmptyLabel = "<Empty>";
  static constexpr const char* DefaultNoItemsMessage = "No items found";

  SelectorAttribute() = default;
  ~SelectorAttribute() override = default;

  bool displayLabel = true;
  bool enableSearch = true;
  bool allowEmpty = false;
  bool allowManualInput = false;
  // Shown for a field without a value.
  std::string emptyLabel = DefaultEmptyLabel;
  // Shown when the list has no entry.
  std::string noItemsMessage = DefaultNoItemsMessage;
};

// The assets of the project, optionally below a folder.
class AssetSelectorAttribute : public SelectorAttribute {
 public:
  AssetSelectorAttribute() = default;
  explicit AssetSelectorAttribute(std::string folder) : folder(std::move(folder)) {}
  std::string folder;
};

// The scenes of the build.
class SceneSelectorAttribute : public SelectorAttribute {};

// The program's types that derive from or implement a base type (by full name).
class TypeSelectorAttribute : public SelectorAttribute {
 public:
  TypeSelectorAttribute() = default;
  explicit TypeSelectorAttribute(std::string baseTypeName) : baseTypeName(std::move(baseTypeName)) {}
  std::string baseTypeName;
};

// The entries of a list another field of the same object holds (by field name).
class ListSelectorAttribute : public SelectorAttribute {
 public:
  explicit ListSelectorAttribute(std::string listFieldName) : listFieldName(std::move(listFieldName)) {}
  std::string listFieldName;
};

}  // namespace Velmarin
