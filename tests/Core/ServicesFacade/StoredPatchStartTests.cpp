// The core's start and the configuration it loads: a stored remote patch after which the
// core cannot start is discarded after that start, and a configuration text that cannot be
// read is the core's failed start (Core.InitializationFailed), not a core left unstarted.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::StoredPatch {

using Initialization::ServiceIdentifyingTypeAttribute;
using Initialization::ServiceInitializationConfigurationAttribute;
using Velmarin::Config::ConfigTools;
namespace fs = std::filesystem;

// A service whose failure fails the core; it fails while the configuration says so.
class IGuarded : public virtual ICoreService {};
class GuardedService : public TestService<IGuarded> {};

void RegisterGuarded(System::TypeRegistrar& r) {
  r.Interface<IGuarded>("Velmarin.Tests.StoredPatch.IGuarded")
      .Extends<ICoreService>()
      .With<ServiceIdentifyingTypeAttribute>()
      .With<ServiceInitializationConfigurationAttribute>(true);
  r.Class<GuardedService>("Velmarin.Tests.StoredPatch.GuardedService").Base<CoreService>().Implements<IGuarded>();
}

class StoredPatchStartTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UseModules({{"Velmarin.Tests.StoredPatch", &RegisterGuarded}});
    UseConfig(R"({"servicesFacade":{"initializeCoreAutomatically":false},"guard":{"fail":"0"}})");
    Behaviour("GuardedService").onStart = [] {
      const auto property = Core::Config()->GetProperty("guard/fail");
      Behaviour("GuardedService").failStart = property && property->Value() == "1";
    };
    ASSERT_TRUE(::Engine::PlayerPrefs::Open(Data() / "prefs"));
  }
  void TearDown() override {
    ::Engine::PlayerPrefs::Close();
    CoreTest::TearDown();
  }

  static fs::path Data() { return fs::path(Velmarin::Engine::Application::PersistentDataPath()); }
  static fs::path PatchFile() { return Data() / ConfigTools::LastPatchFilename; }
  static fs::path CounterFile() { return Data() / ConfigTools::LastCounterPatchFilename; }
  // A patch stored by an earlier run of this build.
  static void StorePatch(const std::string& patch, const std::string& counter) {
    std::ofstream(PatchFile()) << patch;
    std::ofstream(CounterFile()) << counter;
    ::Engine::PlayerPrefs::SetString(ConfigTools::PatchedConfigHashKey, ConfigTools::GetConfigHash());
    ::Engine::PlayerPrefs::SetString(ConfigTools::LastPatchIdKey, ConfigTools::GetChecksum(patch));
    ASSERT_TRUE(::Engine::PlayerPrefs::Save());
  }
  // The next run of the app: a fresh locator and configuration over the same files.
  static void Restart() {
    Core::ResetForTests();
    ConfigTools::ResetConfigCache();
    ASSERT_TRUE(::Engine::PlayerPrefs::Open(Data() / "prefs"));
  }
  static std::optional<bool> Start() {
    std::optional<bool> result;
    Core::Initialize([&](bool r) { result = r; });
    return result;
  }
  bool LoggedStart(const std::string& start) const {
    for (const std::string& line : Errors()) {
      if (line.starts_with(start)) return true;
    }
    return false;
  }
};

TEST_F(StoredPatchStartTest, AStoredPatchAfterWhichTheCoreCannotStartIsDiscardedForTheNextStart) {
  StorePatch(R"({"guard":{"fail":"1"}})", R"({"guard":{"fail":"0"}})");
  bool failedEvent = false;
  Core::InitializationFailed.Add([&] { failedEvent = true; });
  EXPECT_EQ(Start(), false);
  EXPECT_TRUE(failedEvent);
  EXPECT_TRUE(LoggedStart("The core could not start with the stored config patch '" + PatchFile().string() + "'"));
  EXPECT_FALSE(fs::exists(PatchFile()));
  EXPECT_FALSE(fs::exists(CounterFile()));
  EXPECT_EQ(::Engine::PlayerPrefs::GetString(ConfigTools::LastPatchIdKey), "");

  Restart();
  EXPECT_EQ(Start(), true);
}

TEST_F(StoredPatchStartTest, AFailedStartWithoutTheStoredPatchInForceKeepsIt) {
  StorePatch(R"({"other":{"x":"1"}})", R"({"other":{"x":null}})");
  ::Engine::PlayerPrefs::Close();  // the store could not be read: the patch is not applied
  ConfigTools::ResetConfigCache();
  UseConfig(R"({"servicesFacade":{"initializeCoreAutomatically":false},"guard":{"fail":"1"}})");
  EXPECT_EQ(Start(), false);
  EXPECT_TRUE(fs::exists(PatchFile())) << "a patch that was not in force was discarded";
  EXPECT_TRUE(fs::exists(CounterFile()));
}

TEST_F(StoredPatchStartTest, AConfigurationTextThatCannotBeReadIsTheCoresFailedStart) {
  UseConfig(R"({"servicesFacade":{"initializeCoreAutomatically":true)");
  bool failedEvent = false;
  Core::InitializationFailed.Add([&] { failedEvent = true; });
  EXPECT_FALSE(Core::IsInitialized());  // the first use starts the core automatically
  EXPECT_TRUE(failedEvent);
  std::size_t corrupted = 0;
  for (const std::string& line : Errors()) corrupted += line == "Corrupted config file. Check config.json.";
  EXPECT_EQ(corrupted, 1u) << "the format error is reported once";
}

}  // namespace Velmarin::Tests::StoredPatch
