// The core's start as the engine runs it: the load-time hooks in their phases, the main
// thread recorded before the locator is first used, and failures that stay inside the hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacadeCore/Core/CoreLoadHooks.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/LoadHooks.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::LoadHooks {

using Names = std::vector<std::string>;
using Utility::ThreadUtility;

// Neither interface has members. Registration marks both as identifying contracts, which lets a
// requirement naming one be matched to the class that implements it.
class IHookA : public virtual ICoreService {};
class IHookB : public virtual ICoreService {};
class BootService : public TestService<> {};
class CycleOne : public TestService<IHookA> {};
class CycleTwo : public TestService<IHookB> {};

// The empty requirement list is itself a declaration: the service depends on nothing. Without the
// attribute it would follow the configurable slots.
void RegisterBootService(System::TypeRegistrar& r) {
  r.Class<BootService>("Velmarin.Tests.LoadHooks.BootService").Base<CoreService>().With<RequiredServicesAttribute>();
}

void RegisterCycle(System::TypeRegistrar& r) {
  using Initialization::ServiceIdentifyingTypeAttribute;
  r.Interface<IHookA>("Velmarin.Tests.LoadHooks.IHookA").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  r.Interface<IHookB>("Velmarin.Tests.LoadHooks.IHookB").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  // CycleOne needs the contract CycleTwo provides and CycleTwo needs the one CycleOne provides, so
  // no start order can satisfy both.
  r.Class<CycleOne>("Velmarin.Tests.LoadHooks.CycleOne")
      .Base<CoreService>()
      .Implements<IHookA>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.LoadHooks.IHookB"});
  r.Class<CycleTwo>("Velmarin.Tests.LoadHooks.CycleTwo")
      .Base<CoreService>()
      .Implements<IHookB>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.LoadHooks.IHookA"});
}

class LoadHookTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // As at program start: no main thread recorded yet, the paths not cached.
    ThreadUtility::ResetForTests();
    // Emptied so that a path found later must have been put there by the boot, not left over from
    // an earlier test.
    Velmarin::Engine::Application::SetPersistentDataPath("");
    // The tests below boot the player and never call Core::Initialize, so this switch is what
    // makes the load hook start the core.
    UseConfig(R"({"servicesFacade":{"initializeCoreAutomatically":true}})");
    ::Engine::SceneManager::AddToBuild("Boot", [](::Engine::Scene) {});
    CoreLoadHooks::Register();
  }
};

TEST_F(LoadHookTest, HooksRunInTheirPhasesInOrder) {
  EXPECT_EQ(::Engine::LoadHooks::Names(::Engine::LoadPhase::BeforeSceneLoad),
            Names{"Velmarin.Engine.Application.CacheRuntimeValues"});
  // The order within the phase matters: the core starts services in the second hook, and they may
  // already ask whether they run on the main thread.
  EXPECT_EQ(::Engine::LoadHooks::Names(::Engine::LoadPhase::AfterSceneLoad),
            (Names{"Velmarin.Utility.ThreadUtility.SetMainThreadId", "Core.InitializeOnLoad"}));
}

TEST_F(LoadHookTest, CoreStartsInsideTheBootOnTheRecordedMainThread) {
  UseModules({{"Velmarin.Tests.LoadHooks", &RegisterBootService}});
  bool onMainThread = false;
  // No frame count is negative, so a start callback that never ran cannot pass for frame 0.
  int frame = -1;
  std::string persistentPath;
  // The values are taken inside the service's start, because the test is about what a service can
  // rely on at that moment, not after the boot.
  Behaviour("BootService").onStart = [&] {
    onMainThread = ThreadUtility::IsMainThread();
    frame = ::Engine::Time::FrameCount();
    persistentPath = Velmarin::Engine::Application::PersistentDataPath();
  };
  ::Engine::Player::Boot();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Started(), Names{"BootService"});
  EXPECT_TRUE(onMainThread);
  EXPECT_EQ(frame, 0);  // before the first frame
  // The left side is the program's cached copy as the service saw it, the right side the engine's
  // own value. They agree only if caching ran before the core started.
  EXPECT_EQ(persistentPath, ::Engine::Application::PersistentDataPath());
}

TEST_F(LoadHookTest, CycleFailsTheStartInsideTheHook) {
  UseModules({{"Velmarin.Tests.LoadHooks.Cycle", &RegisterCycle}});
  int failures = 0;
  Core::InitializationFailed.Add([&] { ++failures; });
  ::Engine::Player::Boot();
  // The hook has no caller to return a result to, so the event is how the failure is observed; it
  // must fire exactly once.
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(Core::IsInitializing());
  EXPECT_FALSE(Core::IsInitialized());
  // The cycle ends in the failure event and does not surface as an exception entry in the engine's
  // log.
  EXPECT_TRUE(log.Messages(::Engine::LogType::Exception).empty());
  ::Engine::Player::RunFrames(3);  // frames go on
  EXPECT_EQ(::Engine::Time::FrameCount(), 3);
}

}  // namespace Velmarin::Tests::LoadHooks
