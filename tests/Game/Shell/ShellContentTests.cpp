// The sound manager, the widget kit and the shell components placed by a content file under
// their registered names, with their fields and references.

#include <gtest/gtest.h>

#include "Game/Managers/AudioManager.h"
#include "Game/UiKit/FpsCounter.h"
#include "Game/UiKit/Multitool/MultitoolButton.h"
#include "Game/UiKit/Multitool/MultitoolToggle.h"
#include "Game/UiKit/Multitool/MultitoolToggleGroup.h"
#include "Game/UiKit/Multitool/Notification.h"
#include "Game/UiKit/Multitool/NotificationManager.h"
#include "Game/UiKit/PanelSwitcher.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/UI/Button.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/Text.h"
#include "tests/Game/Shell/ShellTestSupport.h"

namespace {

using Engine::GameObject;
using Engine::LogType;

// Loads a small screen from JSON text and checks that it becomes live, connected components. An
// object's "id" is what a "ref" in a field points to, and a ref may come before its target, as
// Shop's does to object 5. The single test loads the text, reads fields and links, then makes a
// toast, runs one frame and submits a button. Its later checks build on those steps, so their
// order matters: the final toast count includes the toast made earlier.
constexpr const char* Screen = R"({
  "objects": [
    {"name": "AudioManager", "components": [{"type": "AudioManager", "fields": {"soundList": {"prefab": "Sounds/SoundList"}}}]},
    {"id": 1, "name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}], "children": [
      {"name": "Restart", "components": [
        {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [300, 120]}},
        {"type": "Engine.UI.Image"},
        {"type": "Multitool.MultitoolButton", "fields": {"buttonType": "RestartWhenWin", "triggerSound": true}}
      ]},
      {"name": "Tabs", "components": [{"type": "Multitool.MultitoolToggleGroup"}], "children": [
        {"name": "Shop", "components": [{"type": "Multitool.MultitoolToggle", "fields": {"objectToEnable": {"ref": 5}, "isToggled": true}}]},
        {"name": "Map", "components": [{"type": "Multitool.MultitoolToggle"}]}
      ]},
      {"id": 5, "name": "ShopPanel", "active": false, "components": [{"type": "Multitool.MultitoolUiPanel"}]},
      {"id": 6, "name": "Toasts"},
      {"id": 7, "name": "Toast", "active": false, "components": [
        {"type": "Engine.UI.Image"},
        {"type": "Multitool.Notification", "fields": {"text": {"ref": 8}, "duration": 1.5, "errorColor": {"r": 0.8, "g": 0, "b": 0, "a": 1}}}
      ], "children": [{"id": 8, "name": "Label", "components": [{"type": "Engine.UI.Text"}]}]},
      {"name": "Notifications", "components": [{"type": "Multitool.NotificationManager", "fields": {
        "notificationTemplate": {"ref": 7}, "container": {"ref": 6}}}]},
      {"name": "Fps", "components": [{"type": "Engine.UI.Text"}, {"type": "FpsCounter"}]},
      {"id": 9, "name": "Switch", "components": [{"type": "PanelSwitcher", "fields": {"panel": {"ref": 5}}}]},
      {"id": 10, "name": "Start", "components": [{"type": "StartButton"}]},
      {"name": "OpenShop", "components": [{"type": "Engine.UI.Image"}, {"type": "Engine.UI.Button", "fields": {"onClick": [
        {"target": {"ref": 9}, "method": "SwitchPanel"}, {"target": {"ref": 10}, "method": "OnStartButtonClicked"}]}}]}
    ]}
  ]
})";

// Based on ShellTest and not WidgetTest because the content brings its own canvas. WidgetTest
// would add another object named "Canvas", and the lookups by that name could land on the wrong
// one.
class ShellContentTest : public ShellTesting::ShellTest {};

TEST_F(ShellContentTest, TheKitAndTheSoundManagerArePlacedByContent) {
  // Fatal on failure, since the lookups below are dereferenced without a check.
  ASSERT_TRUE(Engine::Content::LoadSceneObjectsFromText(Screen, "Scenes/Screen"));
  // front() is evaluated only when the expectation fails, which is when the list has an entry, so
  // an empty list does no harm.
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();

  ASSERT_NE(AudioManager::Instance.Get(), nullptr);
  // The 16 clips come from the "Sounds/SoundList" prefab that the content names, so adding or
  // removing a sound there changes this number.
  EXPECT_EQ(AudioManager::Instance->soundClips.size(), 16u);

  auto* button = GameObject::Find("Canvas/Restart")->GetComponent<Multitool::MultitoolButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->buttonType, Multitool::ButtonTypes::RestartWhenWin);
  EXPECT_TRUE(button->triggerSound);
  // The content does not mention playSound, so this shows that an omitted field keeps its default.
  EXPECT_TRUE(button->playSound);

  auto* shop = GameObject::Find("Canvas/Tabs/Shop")->GetComponent<Multitool::MultitoolToggle>();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->isToggled);
  // ShopPanel starts inactive. It is reached through its parent's transform, a route that does not
  // depend on the panel being active.
  GameObject& shopPanel = GameObject::Find("Canvas")->GetTransform().Find("ShopPanel")->GetGameObject();
  EXPECT_EQ(shop->objectToEnable.Get(), &shopPanel);
  // The content gives the group no list. The two entries are the toggles placed under it, Shop and
  // Map, and they are there before any frame has run.
  EXPECT_EQ(GameObject::Find("Canvas/Tabs")->GetComponent<Multitool::MultitoolToggleGroup>()->toggles.size(), 2u);

  auto* manager = Multitool::NotificationManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  // The Error kind is used because its colour is overridden in the content. The duration of 1.5
  // and the darker red below show that a toast carries its template's loaded fields and not the
  // defaults.
  Multitool::Notification* toast = manager->CreateNotification("Saved", Multitool::NotificationType::Error);
  ASSERT_NE(toast, nullptr);
  EXPECT_FLOAT_EQ(toast->duration, 1.5f);
  EXPECT_EQ(toast->text->GetText(), "Saved");
  EXPECT_EQ(toast->GetTransform().GetParent(), &GameObject::Find("Canvas/Toasts")->GetTransform());

  Engine::Player::RunFrames(1);
  EXPECT_EQ(toast->GetComponent<Engine::UI::Image>()->GetColor(), (Engine::Color{0.8f, 0.0f, 0.0f, 1.0f}));
  // The text after exactly one frame. Frames added ahead of this check may change it.
  EXPECT_EQ(GameObject::Find("Canvas/Fps")->GetComponent<Engine::UI::Text>()->GetText(), "FPS: 0 / -1");
  // A content-bound button opens the panel and shows the start toast.
  Engine::UI::BaseEventData submit;
  // Submitting runs both onClick entries: SwitchPanel on object 9, whose panel is object 5, and
  // OnStartButtonClicked on object 10.
  GameObject::Find("Canvas/OpenShop")->GetComponent<Engine::UI::Button>()->OnSubmit(submit);
  EXPECT_TRUE(shopPanel.ActiveSelf());
  EXPECT_TRUE(log.Contains(LogType::Log, "Start button clicked!"));
  // One child is the "Saved" toast made above, the other comes from the start button.
  EXPECT_EQ(GameObject::Find("Canvas/Toasts")->GetTransform().ChildCount(), 2u);
  // Checked again to cover what ran after loading: the toast, the frame and both bound calls.
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
}

}  // namespace
