/*
 * Binds the module's record classes to their dotted runtime names in the registrar the caller
 * passes, and keeps no state of its own.
 */
#include "Core/Modules/NativeUtilities/NativeUtilitiesTypes.h"

#include "Core/Modules/NativeUtilities/ModuleInfo/Data/CoreModuleData.h"
#include "Core/Modules/NativeUtilities/ModuleInfo/Data/InstallerXml.h"

namespace Velmarin::NativeUtilities {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<ModuleInfo::Data::CoreModuleData>("Velmarin.ModuleInfo.Data.CoreModuleData");
  // The '+' parts a nested class from its enclosing one, as .NET type names do.
  r.Class<ModuleInfo::Data::InstallerXml::InstalledModules>("Velmarin.ModuleInfo.Data.InstallerXml+InstalledModules");
  r.Class<ModuleInfo::Data::InstallerXml::Modules>("Velmarin.ModuleInfo.Data.InstallerXml+Modules");
  r.Class<ModuleInfo::Data::InstallerXml::Module>("Velmarin.ModuleInfo.Data.InstallerXml+Module");
}

}  // namespace Velmarin::NativeUtilities
