#include "Platform/Sdks/GameAnalytics/GameAnalyticsState.h"

#include <filesystem>

#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"

namespace GameAnalyticsSDK {

GameAnalyticsState& GameAnalyticsState::Instance() {
  static GameAnalyticsState state;
  return state;
}

std::string GameAnalyticsState::EventsPath() {
  std::string directory;
  try {
    directory = ::Engine::Application::PersistentDataPath();
  } catch (const System::Exception&) {
    // Read off the main thread once the engine recorded it: no file from here.
    return {};
  }
  if (directory.empty()) return {};
  return (std::filesystem::path(directory) / GameAnalyticsSimulation::EventsFileName).string();
}

}  // namespace GameAnalyticsSDK
