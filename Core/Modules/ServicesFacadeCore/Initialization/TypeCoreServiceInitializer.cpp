/*
 * Describes a service whose class is already known, working out at construction which type it is
 * identified by. The class's type object is kept by pointer, so it must outlive the initializer.
 */
#include "Core/Modules/ServicesFacadeCore/Initialization/TypeCoreServiceInitializer.h"

#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"

namespace Velmarin::Initialization {

namespace {

// The search stops at the first marked contract, so the order of GetInterfaces decides when a
// class has several.
const System::Type* IdentifyingTypeOf(const System::Type& serviceType) {
  for (const System::Type* contract : serviceType.GetInterfaces()) {
    if (contract->IsDefined<ServiceIdentifyingTypeAttribute>()) return contract;
  }
  return &serviceType;
}

}  // namespace

template <class T>
TypeCoreServiceInitializer<T>::TypeCoreServiceInitializer(const System::Type& serviceType)
    : serviceType_(&serviceType), serviceIdentifyingType_(IdentifyingTypeOf(serviceType)) {
  this->ReadDependencyDeclarations(serviceType);
}

template <class T>
TypeCoreServiceInitializer<T>::~TypeCoreServiceInitializer() = default;

template class TypeCoreServiceInitializer<ICoreService>;

}  // namespace Velmarin::Initialization
