#pragma once
// The initializer of a configurable slot: a service contract marked with
// ServiceTypeKeyAttribute, whose implementation the configuration names.
//
// `Initialize()` resolves the slot (`ResolveServiceType`):
// 1. The contract's own ServiceTypeKeyAttribute; without one an error is logged ("Cannot
//    Initialize Service of type {0}. No 'ServiceTypeKeyAttribute' found on it.") and the slot
//    stays unresolved.
// 2. The text at `TypeKey` in the configuration tree (created empty when missing). A
//    non-empty text is resolved as a full type name, former names included; a name that
//    resolves to nothing logs an error and leaves the slot unresolved: the default is not
//    tried for a configured name.
// 3. An empty text (or no tree): `DefaultType`, resolved the same way; an empty or unknown
//    default leaves the slot unresolved without a message.
// 4. A resolved type that does not implement the slot contract is never made: the error
//    "'{0}' is not an implementation of '{1}'. Invalid 'Services Facade Config'." goes through
//    the diagnostics switch (raised, or logged with the slot left unresolved).
// A resolved slot then reads its class's dependency declarations. An unresolved slot starts
// nothing and binds nothing; its contract still belongs to the default dependency set.

#include <memory>
#include <string>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/CoreServiceInitializer.h"

namespace Velmarin::Initialization {

template <class T>
class TypeConfigurableCoreServiceInitializer : public CoreServiceInitializer<T> {
 public:
  using TypeDefiningAttributeType = ServiceTypeKeyAttribute;

  // `serviceIdentifyingType` is the slot contract (an ArgumentNullException naming
  // "serviceIdentifyingType" when null); `config` the whole configuration tree (may be null).
  TypeConfigurableCoreServiceInitializer(const System::Type* serviceIdentifyingType, PropertyTreePtr config);
  ~TypeConfigurableCoreServiceInitializer() override;

  void Initialize() override;
  const System::Type* ServiceType() const override { return serviceType_; }
  const System::Type* ServiceIdentifyingType() const override { return serviceIdentifyingType_; }
  std::string InitializerTypeName() const override { return "TypeConfigurableCoreServiceInitializer`1"; }

 protected:
  virtual const System::Type* ResolveServiceType();

 private:
  const System::Type* serviceIdentifyingType_;
  PropertyTreePtr config_;
  const System::Type* serviceType_ = nullptr;
};

}  // namespace Velmarin::Initialization
