#pragma once
// A fresh device for each configuration test: the application's directories in a temporary
// directory, the settings store opened there, in-memory resources, a type registry whose
// build digest the test sets, the diagnostics switch off and the console captured.
//
// Restart() simulates the next start of the app: the shared configuration is forgotten and
// the settings store is read again from its file (unsaved values are gone, as after a quit).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/CryptographyUtility.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace Velmarin::Testing {

// The build digest of the test registries: Velmarin.Data.Config.ConfigHash whose HashValue
// is whatever the test sets.
struct TestConfigHash {
  static inline std::string current;
  std::string HashValue = current;
  static void VisitFields(System::FieldList<TestConfigHash>& f) { f.Public("HashValue", &TestConfigHash::HashValue).Constant(); }
};

// Registries: the configuration's modules with the test digest (Build), without any digest
// (NoDigest), and with the digest the build generated from the shipped resource (Shipped).
const System::TypeRegistry& BuildRegistry();
const System::TypeRegistry& NoDigestRegistry();
const System::TypeRegistry& ShippedRegistry();

class ConfigFixture : public ::testing::Test {
 protected:
  using ConfigTools = Velmarin::Config::ConfigTools;
  using ConfigPtr = Velmarin::Config::ConfigPtr;

  void SetUp() override {
    ::Engine::Application::ClearMainThread();
    ::Engine::Application::UseRootDirectory(temp_.Path());
    Velmarin::Engine::Application::CacheRuntimeValues();
    ASSERT_TRUE(::Engine::PlayerPrefs::Open(temp_.Path() / "prefs"));
    // No content files: each test registers the resources it ships.
    ::Engine::Resources::SetRoot(temp_.Path() / "resources");
    ::Engine::Resources::UnregisterAll();
    Utility::ReflectionUtility::UseRegistry(BuildRegistry());
    // A build digest of some other configuration until the test ships one.
    TestConfigHash::current = Utility::CryptographyUtility::MD5("{}");
    Exceptions::SetThrowExceptions(false);
    ConfigTools::ResetConfigCache();
    log_.Clear();
  }
  void TearDown() override {
    ConfigTools::ResetConfigCache();
    ::Engine::Resources::UnregisterAll();
    ::Engine::PlayerPrefs::Close();
    Utility::ReflectionUtility::UseProgramRegistry();
    Exceptions::SetThrowExceptions(false);
  }

  // The app ships this configuration text with a matching build digest.
  void Ship(std::string_view configText) {
    ::Engine::Resources::RegisterText("Core/config", configText);
    TestConfigHash::current = Utility::CryptographyUtility::MD5(configText);
  }
  void Restart() {
    ConfigTools::ResetConfigCache();
    ASSERT_TRUE(::Engine::PlayerPrefs::Open(temp_.Path() / "prefs"));
  }

  static std::string Json(const PropertyTree& tree) { return Serialization::Json::Json::GetJsonFromPropertyTree(tree); }
  static std::string Json(const PropertyTreePtr& tree) { return tree ? Json(*tree) : std::string("<none>"); }

  std::filesystem::path Persistent() const { return temp_.Path() / "files"; }
  std::filesystem::path PatchFile() const { return Persistent() / "lastPatch.json"; }
  std::filesystem::path CounterFile() const { return Persistent() / "lastCounterPatch.json"; }
  // The file's content; none when it does not exist.
  static std::optional<std::string> Read(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string Key(std::string_view key) { return ::Engine::PlayerPrefs::GetString(key, ""); }

  bool Logged(::Engine::LogType type, const std::string& text) const { return log_.Contains(type, text); }
  // Whether some line of that type starts with the text.
  bool LoggedStart(::Engine::LogType type, const std::string& start) const {
    for (const std::string& line : log_.Messages(type))
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }
  std::vector<std::string> Errors() const { return log_.Messages(::Engine::LogType::Error); }

  TempDirectory temp_;
  LogCapture log_;
};

}  // namespace Velmarin::Testing
