#pragma once
// Obsolete: the former form of `RequiredServicesAttribute`, with the same constructors.
// The core reads it only from a service class that does not carry
// `RequiredServicesAttribute` itself.
//
// Declared on a service class and read from that very class only (not inherited).
// Constructors: a list of full type names ("Velmarin.Engine.IBehaviourHostService"), a list
// of type descriptors ({System::Type::Of<IBehaviourHostService>()}), or none for an
// explicitly empty list, which is a different declaration from carrying no attribute.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeNameList.h"
#include "Platform/Runtime/Attribute.h"

namespace Velmarin {

class RequiredModulesAttribute : public System::Attribute {
 public:
  RequiredModulesAttribute() = default;
  RequiredModulesAttribute(std::initializer_list<std::string_view> typeNames) : list_(typeNames) {}
  explicit RequiredModulesAttribute(std::vector<std::string> typeNames) : list_(std::move(typeNames)) {}
  RequiredModulesAttribute(std::initializer_list<std::reference_wrapper<const System::Type>> types) : list_(types) {}
  ~RequiredModulesAttribute() override = default;

  // The full names of the declared types, in declaration order.
  std::vector<std::string> RequiredModulesTypeNames() const { return list_.Names(); }

 private:
  Initialization::ServiceTypeNameList list_;
};

}  // namespace Velmarin
