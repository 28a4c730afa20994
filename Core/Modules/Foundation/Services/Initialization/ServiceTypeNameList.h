#pragma once
// The list of service types that a dependency declaration names, given either as full
// type names or as type descriptors.
//
// A descriptor contributes its full name when the list is read, not when the declaration
// is made, so a declaration may name a type that is registered (and given its full name)
// later in the registration order.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/Runtime/Type.h"

namespace Velmarin::Initialization {

class ServiceTypeNameList {
 public:
  ServiceTypeNameList() = default;
  ServiceTypeNameList(std::initializer_list<std::string_view> typeNames) {
    entries_.reserve(typeNames.size());
    for (auto name : typeNames) entries_.emplace_back(std::string(name));
  }
  explicit ServiceTypeNameList(std::vector<std::string> typeNames) {
    entries_.reserve(typeNames.size());
    for (auto& name : typeNames) entries_.emplace_back(std::move(name));
  }
  ServiceTypeNameList(std::initializer_list<std::reference_wrapper<const System::Type>> types) {
    entries_.reserve(types.size());
    for (const System::Type& type : types) entries_.emplace_back(&type);
  }

  // The full type names, in declaration order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) {
      if (const auto* type = std::get_if<const System::Type*>(&entry)) {
        names.push_back((*type)->FullName());
      } else {
        names.push_back(std::get<std::string>(entry));
      }
    }
    return names;
  }

  std::size_t Count() const { return entries_.size(); }

 private:
  std::vector<std::variant<std::string, const System::Type*>> entries_;
};

}  // namespace Velmarin::Initialization
