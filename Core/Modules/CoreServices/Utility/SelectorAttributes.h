#pragma once
// Marks of configuration fields whose value the engine's editor offers from a list (of
// states, sub-states, currencies, store items, localized-string keys, locales). At run time
// every list is empty.

#include <string>
#include <vector>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin {

class ValueSelectorAttribute : public System::Attribute {
 public:
  // The values the editor would offer; none at run time.
  virtual std::vector<std::string> Values() const { return {}; }
};

class StateSelectorAttribute : public ValueSelectorAttribute {};
class SubStateSelectorAttribute : public ValueSelectorAttribute {};
class CurrencySelectorAttribute : public ValueSelectorAttribute {};
class StoreItemSelectorAttribute : public ValueSelectorAttribute {};
class LocalizedStringIdentifierSelectorAttribute : public ValueSelectorAttribute {};
class LocaleSelectorAttribute : public ValueSelectorAttribute {};

}  // namespace Velmarin
