#pragma once
// The initializer of a service class that the core starts directly (a concrete class that
// implements no slot contract). Its identifying type is the first of the class's contracts,
// in the runtime's order, that carries ServiceIdentifyingTypeAttribute, or the class itself
// when none does; its dependency declarations are read when it is made.

#include <string>

#include "Core/Modules/ServicesFacadeCore/Initialization/CoreServiceInitializer.h"

namespace Velmarin::Initialization {

template <class T>
class TypeCoreServiceInitializer : public CoreServiceInitializer<T> {
 public:
  explicit TypeCoreServiceInitializer(const System::Type& serviceType);
  ~TypeCoreServiceInitializer() override;

  const System::Type* ServiceType() const override { return serviceType_; }
  const System::Type* ServiceIdentifyingType() const override { return serviceIdentifyingType_; }
  std::string InitializerTypeName() const override { return "TypeCoreServiceInitializer`1"; }

 private:
  const System::Type* serviceType_;
  const System::Type* serviceIdentifyingType_;
};

}  // namespace Velmarin::Initialization
