// The input service as the core starts it: the kept-alive "Event System" object, pointer
// events reaching the canvases through it, and its stop.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Modules/CoreServices/Input/InputService.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/UI/Button.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/GraphicRaycaster.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/UI/StandaloneInputModule.h"
#include "tests/Core/CoreServices/CoreServicesFixture.h"

namespace Velmarin::Tests {
namespace {

using ::Engine::GameObject;
using ::Engine::InputScript;
using ::Engine::Player;
using namespace ::Engine::UI;

// Tap and MakeButton belong together: the tapped point has to lie on the button, so a change of
// size or position in one must be matched in the other.
class InputTest : public CoreServicesTest {
 protected:
  static std::shared_ptr<Input::IInputService> Input() { return Core::Input(); }

  // A button covering the middle of the screen on a canvas of the active scene.
  static Button& MakeButton() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // The raycaster finds what the pointer hits on the canvas, and the Image added below is the
    // graphic it can hit.
    canvas.AddComponent<GraphicRaycaster>();
    GameObject& obj = GameObject::Create("Ok");
    RectTransform& rt = obj.AddComponent<RectTransform>();
    // With false the local values are kept instead of the world position, so the button stays
    // centred on its new parent.
    obj.GetTransform().SetParent(&canvas.GetTransform(), false);
    rt.SetSizeDelta({400.0f, 200.0f});
    obj.AddComponent<Image>();
    return obj.AddComponent<Button>();
  }
  static void Tap() {
    // Taken as the middle of the screen, the point means 1080 by 1920. The 400 by 200 button then
    // covers x 340 to 740 and y 860 to 1060.
    InputScript::Press(0, {540.0f, 960.0f});
    InputScript::Release(0);
    // The press and release are only scripted above; the input module handles them while frames
    // run.
    Player::RunFrames(2);
  }
};

TEST_F(InputTest, StartCreatesTheKeptAliveEventSystem) {
  StartCore();
  ASSERT_NE(Input(), nullptr);
  EXPECT_EQ(Input(), Core::GetService<Input::IInputService>());
  EventSystem* eventSystem = Input()->EventSystem().Get();
  ASSERT_NE(eventSystem, nullptr);
  GameObject& object = eventSystem->GetGameObject();
  EXPECT_EQ(object.GetName(), "Event System");
  EXPECT_NE(object.GetComponent<StandaloneInputModule>(), nullptr);
  // Loading another scene does not destroy objects in this one.
  EXPECT_EQ(object.GetScene().Name(), "DontDestroyOnLoad");
  EXPECT_EQ(EventSystem::Current(), eventSystem);
}

TEST_F(InputTest, TheEventSystemRoutesTapsAcrossSceneLoads) {
  ::Engine::SceneManager::AddToBuild("First", [](::Engine::Scene) {});
  ::Engine::SceneManager::AddToBuild("Second", [](::Engine::Scene) {});
  Player::Boot();
  StartCore();
  int clicks = 0;
  MakeButton().OnClick().Add([&] { ++clicks; });
  Tap();
  EXPECT_EQ(clicks, 1);

  ::Engine::SceneManager::LoadScene("Second");
  // The load takes effect with the frame, so the new scene is not there before it.
  Player::RunFrames(1);
  ASSERT_TRUE(Input()->EventSystem());
  int secondClicks = 0;
  // The first button went with its scene, hence a new button with its own counter.
  MakeButton().OnClick().Add([&] { ++secondClicks; });
  Tap();
  EXPECT_EQ(secondClicks, 1);
}

TEST_F(InputTest, TheConfigurationCanLeaveTheEventSystemOut) {
  // The node is a bare JSON member without outer braces, as ConfigText appends it to the top-level
  // object.
  StartCore("", R"("inputConfig":{"createEventSystem":false})");
  EXPECT_TRUE(Input()->IsInitialized());
  EXPECT_FALSE(Input()->EventSystem());
  EXPECT_EQ(GameObject::Find("Event System"), nullptr);
  int clicks = 0;
  MakeButton().OnClick().Add([&] { ++clicks; });
  Tap();
  // The same tap counts 1 in the test above, so clicks depend on the event system object.
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, StopDestroysTheObjectAndARestartMakesANewOne) {
  StartCore();
  ::Engine::Ref<EventSystem> first = Input()->EventSystem();
  Core::Deinitialize();
  // Destruction is completed by the frame; only then does the reference read as empty.
  Player::RunFrames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(GameObject::Find("Event System"), nullptr);

  StartCore();
  EXPECT_TRUE(Input()->EventSystem());
  EXPECT_NE(Input()->EventSystem().Get(), first.Get());
}

TEST_F(InputTest, AnObjectDestroyedMeanwhileIsLeftAloneByTheStop) {
  StartCore();
  ::Engine::Object::Destroy(Input()->EventSystem()->GetGameObject());
  Player::RunFrames(1);
  EXPECT_FALSE(Input()->EventSystem());
  auto service = Input();
  // Stops this service alone, not the core, through the base interface. The local pointer keeps it
  // alive for the check after it.
  static_cast<ICoreServiceBase&>(*service).Deinitialize();
  EXPECT_FALSE(service->IsInitialized());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InputTest, StartingAStartedServiceOnlyWarnsWithItsFullName) {
  StartCore();
  auto service = Input();
  const ::Engine::Ref<EventSystem> eventSystem = service->EventSystem();
  static_cast<ICoreServiceBase&>(*service).Initialize();
  EXPECT_EQ(Warnings(),
            Lines{"Cannot initialize service of type 'Velmarin.Input.InputService'. It's already initialized."});
  // The second start must return early: the object from the first start is still the one in use.
  EXPECT_EQ(service->EventSystem().Get(), eventSystem.Get());
}

}  // namespace
}  // namespace Velmarin::Tests
