/*
 * Describes the module's classes to the type registry, each under a fixed name and with the base
 * or interface it is registered for.
 */
#include "Core/Modules/ApplicationMetadata/ApplicationMetadataTypes.h"

#include "Core/Modules/ApplicationMetadata/ApplicationMetadataService.h"
#include "Core/Modules/ApplicationMetadata/TesterGUI/ApplicationMetadataFoldout.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"

namespace Velmarin::Metadata {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<LocalizedPrivacyPolicyUrls>("Velmarin.Metadata.LocalizedPrivacyPolicyUrls");
  r.Class<ApplicationMetadataConfigNode>("Velmarin.Metadata.ApplicationMetadataConfigNode").Base<Config::ConfigNode>();
  r.Class<ApplicationMetadataService>("Velmarin.Metadata.ApplicationMetadataService")
      .Base<CoreService>()
      .Implements<IApplicationMetadataService>()
      .With<RequiredServicesAttribute>();
  // This name has no "Metadata" part, unlike the three above, so a lookup by name must spell it
  // exactly as written here.
  r.Class<TesterGUI::ApplicationMetadataFoldout>("Velmarin.TesterGUI.ApplicationMetadataFoldout")
      .Implements<TesterGUI::ITesterGUIFoldout>();
}

}  // namespace Velmarin::Metadata
