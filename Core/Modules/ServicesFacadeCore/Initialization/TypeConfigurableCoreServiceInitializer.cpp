/*
 * Turns a slot contract into the class that will implement it. Initialize asks ResolveServiceType
 * for a candidate, taken from the configuration or from the contract's attribute, then checks it
 * against the contract and reads its dependency declarations. The result stays in serviceType_,
 * where null means unresolved, so ServiceType() has no answer before Initialize has run.
 */
#include "Core/Modules/ServicesFacadeCore/Initialization/TypeConfigurableCoreServiceInitializer.h"

#include <utility>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Initialization {

using Utility::ReflectionUtility;

template <class T>
TypeConfigurableCoreServiceInitializer<T>::TypeConfigurableCoreServiceInitializer(const System::Type* serviceIdentifyingType,
                                                                                  PropertyTreePtr config)
    : serviceIdentifyingType_(serviceIdentifyingType), config_(std::move(config)) {
  if (!serviceIdentifyingType_) throw System::ArgumentNullException("serviceIdentifyingType");
}

template <class T>
TypeConfigurableCoreServiceInitializer<T>::~TypeConfigurableCoreServiceInitializer() = default;

template <class T>
void TypeConfigurableCoreServiceInitializer<T>::Initialize() {
  // The call is virtual: a derived initializer can choose differently, and its choice still passes
  // the check below.
  serviceType_ = ResolveServiceType();
  if (serviceType_ && !serviceIdentifyingType_->IsAssignableFrom(*serviceType_)) {
    // Configuration may name any type; one that does not implement the slot is never made.
    const System::Type* named = std::exchange(serviceType_, nullptr);
    // The field is already cleared at this point because Throw may log and return; the test below
    // then sees null and reads no declarations.
    Exceptions::Throw(System::InvalidOperationException(
        System::Format("'{0}' is not an implementation of '{1}'. Invalid 'Services Facade Config'.", named->FullName(),
                       serviceIdentifyingType_->FullName())));
  }
  if (serviceType_) this->ReadDependencyDeclarations(*serviceType_);
}

template <class T>
const System::Type* TypeConfigurableCoreServiceInitializer<T>::ResolveServiceType() {
  const auto* attribute = serviceIdentifyingType_->template GetAttribute<TypeDefiningAttributeType>();
  if (!attribute) {
    Log::ErrorFormat("Cannot Initialize Service of type {0}. No 'ServiceTypeKeyAttribute' found on it.",
                     serviceIdentifyingType_->FullName());
    return nullptr;
  }
  if (config_ && !attribute->TypeKey.empty()) {
    // For IStateService the key is "servicesFacade/servicesConfig/stateServiceType". Text found
    // there wins; a null property counts as empty text and leads to the default,
    // "Velmarin.States.StateService".
    const StringPropertyPtr property = config_->GetProperty(attribute->TypeKey, std::string());
    const std::string configured = property ? property->Value() : std::string();
    if (!configured.empty()) {
      const System::Type* type = ReflectionUtility::GetTypeIncludingFormerNames(configured);
      if (!type) {
        Log::ErrorFormat(
            "The reflected type {0} was not found in Assembly. This might have happened because of namespace change. "
            "Please verify your 'Services Facade Config'",
            configured);
      }
      return type;
    }
  }
  if (attribute->DefaultType.empty()) return nullptr;
  return ReflectionUtility::GetTypeIncludingFormerNames(attribute->DefaultType);
}

// The member definitions are in this source file, so each service base in use needs an explicit
// instantiation here; another T would fail to link.
template class TypeConfigurableCoreServiceInitializer<ICoreService>;

}  // namespace Velmarin::Initialization
