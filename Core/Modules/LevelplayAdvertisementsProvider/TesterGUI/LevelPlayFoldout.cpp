/*
 * Builds the tester page from the config node and the adapter list as they are when FillContent
 * runs, and adds buttons that act on the mediation SDK when pressed. The button callbacks run
 * after FillContent has returned, so they check the core's condition again at each press and own
 * the data they need.
 */
#include "Core/Modules/LevelplayAdvertisementsProvider/TesterGUI/LevelPlayFoldout.h"

#include <memory>

#include "Core/Modules/Advertisements/TesterGUI/AdUnitTesterPanels.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayAdapterVersionInfo.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayConfigNode.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayUtils.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Sdks/LevelPlay/IronSource.h"

namespace Velmarin::Advertisements::LevelPlay {

namespace {

constexpr const char* NotRunning = "[LevelPlay] The core is not running (stopped or re-initialising): nothing done";

// Falls back to a default node when there is no config or no such entry, so FillContent can read
// the keys without a null check.
std::shared_ptr<LevelPlayConfigNode> ReadNode() {
  std::shared_ptr<LevelPlayConfigNode> node;
  if (const auto& config = Core::Config()) node = config->GetConfigNode<LevelPlayConfigNode>(LevelPlayConfigNode::ConfigKey);
  return node ? node : std::make_shared<LevelPlayConfigNode>();
}

}  // namespace

void LevelPlayFoldout::FillContent(::Velmarin::TesterGUI::IElementFactory& factory) {
  const auto node = ReadNode();
  factory.AddCopiableValue("App Key", node->appKey);
  factory.AddCopiableValue("AdMob ID", node->adMobAppId);
  factory.AddCopiableValue("Service ID", node->serviceId);

  factory.AddButton("Test Suite", [] {
    if (!TesterGUI::CoreAcceptsActions()) {
      ::Engine::Debug::Log(NotRunning);
      return;
    }
    // The launch sits in the callback because the test suite must wait for the SDK's start, which
    // may finish after the press.
    LevelPlayUtils::EnsureIronSourceIsInitialized([] {
      ::Engine::Debug::Log("[LevelPlay] Launching the test suite");
      LevelPlaySDK::IronSource::Agent().launchTestSuite();
    });
  });
  factory.AddButton("Validate Integration", [] {
    if (!TesterGUI::CoreAcceptsActions()) {
      ::Engine::Debug::Log(NotRunning);
      return;
    }
    ::Engine::Debug::Log("[LevelPlay] Validating the integration, the result goes to the native logs");
    LevelPlaySDK::IronSource::Agent().validateIntegration();
  });

  const std::vector<LevelPlayAdapterVersionInfo> adapters = LevelPlayAdapterVersionInfo::AdapterList();
  // An empty list ends the page here, so neither the copy button nor the version rows appear.
  if (adapters.empty()) {
    factory.AddLabel("Adapter info not available.\nThis is normal when running in editor.");
    return;
  }
  std::string text = "Android adapters:\n";
  for (const auto& adapter : adapters) text += adapter.name + ": " + adapter.version + "\n";
  // The lambda captures `text` by value because the local string is gone by the time the button is
  // pressed. An adapter "A" at version "1.0" adds the line "A: 1.0" to it.
  factory.AddButton("Copy adapter versions:", [text] {
    ::Engine::UIElements::Clipboard::SetText(text);
    ::Engine::Debug::Log("Copied adapter info");
  });
  for (const auto& adapter : adapters) factory.AddCopiableValue("", adapter.name + " " + adapter.version);
}

}  // namespace Velmarin::Advertisements::LevelPlay
