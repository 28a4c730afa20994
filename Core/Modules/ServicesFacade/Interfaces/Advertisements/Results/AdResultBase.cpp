/*
 * Builds the readable text of a result. The format indexes are positional: {0} is the type name,
 * although it is printed after the success flag {1}.
 */
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdResultBase.h"

#include "Platform/Runtime/Format.h"

namespace Velmarin::Advertisements {

std::string AdResultBase::ToString() const {
  return System::Format("Result: WasSuccess: {1} Type: {0} Provider: {2}  ", GetType().Name(), WasSuccess(),
                        ProviderTypeName());
}

std::string AdResultBase::ProviderTypeName() const {
  return providerType_ ? std::string(providerType_->Name()) : std::string("null");
}

}  // namespace Velmarin::Advertisements
