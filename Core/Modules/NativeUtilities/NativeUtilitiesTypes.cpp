#include "Core/Modules/NativeUtilities/NativeUtilitiesTypes.h"

#include "Core/Modules/NativeUtilities/ModuleInfo/Data/CoreModuleData.h"

namespace Velmarin::NativeUtilities {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<ModuleInfo::Data::CoreModuleData>("Velmarin.ModuleInfo.Data.CoreModuleData");
}

}  // namespace Velmarin::NativeUtilities
