/*
 * Fills one debug page with identifiers from three sources: the engine, the metadata service and
 * the configuration. Each is read afresh on every call, so a source that is missing now can appear
 * when the page is filled again.
 */
#include "Core/Modules/ApplicationMetadata/TesterGUI/ApplicationMetadataFoldout.h"

#include "Core/Modules/ApplicationMetadata/ApplicationMetadataConfigNode.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/TesterGUIInterface/PageServices.h"
#include "Platform/Engine/Application.h"

namespace Velmarin::TesterGUI {

void ApplicationMetadataFoldout::FillContent(IElementFactory& factory) {
  factory.AddCopiableValue("App identifier", ::Engine::Application::Identifier());
  // An unset store identifier is empty.
  const auto service = ActionService<Metadata::IApplicationMetadataService>();
  if (const std::string store = service ? service->StoreApplicationIdentifier() : std::string(); !store.empty()) {
    factory.AddCopiableValue("StoreApplicationIdentifier", store);
  } else {
    factory.AddLabel("StoreApplicationIdentifier: No metadata service or value not set");
  }
  const auto& config = Core::Config();
  // A missing configuration or node leaves its line out, unlike the store identifier, whose
  // absence is spelled out above.
  if (!config) return;
  const auto node = config->GetConfigNode<Metadata::ApplicationMetadataConfigNode>(Metadata::ApplicationMetadataConfigNode::ConfigKey);
  if (node) factory.AddCopiableValue("AppStore Id (meta)", node->appStoreId);
}

}  // namespace Velmarin::TesterGUI
