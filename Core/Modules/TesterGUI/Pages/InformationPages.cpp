/*
 * Fills two read-only pages with text gathered at the moment they are shown. The module page walks
 * the sorted module list once and builds two results side by side: a copiable row per module and
 * one text for the clipboard, which its button shares. The application page writes one line per
 * fact, as a plain label or as a copiable value.
 */
#include "Core/Modules/TesterGUI/Pages/InformationPages.h"

#include <memory>

#include "Core/Modules/NativeUtilities/ModuleInfo/CoreModuleInfo.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/SystemInfo.h"
#include "Platform/Engine/UIElements/UIDocument.h"

namespace Velmarin::ModuleInfo::TesterGUI {

void ModuleInfoFoldout::FillContent(Velmarin::TesterGUI::IElementFactory& factory) {
  // The copy button reads the buffer when pressed: the page may outlive this call.
  const auto buffer = std::make_shared<std::string>("Core Module Versions:\n");
  // The button is added before the loop fills the buffer. It still copies the full list, because
  // the callback shares the string and does not hold an early copy of it.
  factory.AddButton("Copy versions to clipboard", [buffer] {
    ::Engine::UIElements::Clipboard::SetText(*buffer);
    ::Engine::Debug::Log("Module versions Copied to clipboard:\n");
  });
  for (const auto& module : CoreModuleInfo::ModulesSorted()) {
    const std::string version = module->Version().ToString();
    std::string value = module->id + " " + version;
    *buffer += module->displayName + " : " + version;
    const std::optional<std::string> stream = module->Stream();
    // An empty optional compares unequal to "beta", so a module without a stream also takes this
    // branch, where value_or turns the missing name into empty text.
    if (stream != "beta") {
      value += " / " + stream.value_or("");
      *buffer += " / " + stream.value_or("") + "\n";
    } else {
      *buffer += "\n";
    }
    factory.AddCopiableValue(module->displayName, value);
  }
}

}  // namespace Velmarin::ModuleInfo::TesterGUI

namespace Velmarin::TesterGUI {
namespace {

// The engine's name of the runtime platform.
std::string PlatformName(::Engine::RuntimePlatform platform) {
  // There is no default case: a platform not listed leaves the switch and is shown as its number.
  switch (platform) {
    case ::Engine::RuntimePlatform::Android: return "Android";
    case ::Engine::RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case ::Engine::RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case ::Engine::RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case ::Engine::RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
  }
  return std::to_string(static_cast<int>(platform));
}

}  // namespace

void BasicAppInfoFoldout::FillContent(IElementFactory& factory) {
  using ::Engine::Application;
  using ::Engine::SystemInfo;
  factory.AddLabel("RegionInfo.CurrentRegion :" + SystemInfo::CurrentRegion());
  factory.AddLabel("SystemLanguage :" + SystemInfo::SystemLanguage());
  factory.AddLabel("Platform: " + PlatformName(Application::Platform()));
  // The installer line is left out when the name is empty.
  if (const std::string installer = Application::InstallerName(); !installer.empty()) {
    factory.AddLabel("Installer: " + installer);
  }
  factory.AddLabel("Company name: " + Application::CompanyName());
  factory.AddCopiableValue("Product Name", Application::ProductName());
  factory.AddCopiableValue(std::string(Application::EngineName) + " Version", Application::EngineVersion());
  factory.AddCopiableValue("SystemInfo.operatingSystem ", SystemInfo::OperatingSystem());
  factory.AddCopiableValue("Version:", Application::Version());
  factory.AddCopiableValue("Persistent Data Path", Application::PersistentDataPath());
  factory.AddCopiableValue("Console log path", Application::ConsoleLogPath());
}

}  // namespace Velmarin::TesterGUI
