// Toasts: the manager copies its template under the container with the text and kind,
// opens it, the toast takes its kind's colour at its first frame and closes itself after
// its duration of scaled time; one manager per scene; a demonstration start button.

#include <gtest/gtest.h>

#include <string>

#include "Game/UiKit/Multitool/Notification.h"
#include "Game/UiKit/Multitool/NotificationManager.h"
#include "Game/UiKit/StartButton.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/Format.h"
#include "tests/Game/Shell/WidgetTestSupport.h"

namespace {

using Engine::LogType;
using Multitool::Notification;
using Multitool::NotificationManager;
using Multitool::NotificationType;

// Drives toasts from creation to closing with a template, container and manager built in code.
// Manager() sets up all three and stores the container in container_, so a test that reads
// container_ has to call Manager() first. The tests then ask for a toast with CreateNotification
// or through the start button, and step the player's clock where the behaviour needs time, since
// colour and closing come with later frames. Failures are read from the shared log, whose messages
// add up within a test.
class NotificationTest : public ShellTesting::WidgetTest {
 protected:
  NotificationManager& Manager(bool windowClips = false) {
    Engine::GameObject& toast = Element("Toast");
    toast.AddComponent<Engine::UI::Image>();
    // Without this animator a toast has no clip to play on closing, and the expiry test relies on
    // the warning that gives. With it, closing waits for the "Disappear" clip.
    if (windowClips) AnimatorOn(toast, true);
    Notification& notification = toast.AddComponent<Notification>();
    notification.text = Element("Label", &toast).AddComponent<Engine::UI::Text>();
    // Inactive before any frame runs, so the template is not itself on show. A copy must then be
    // opened by the manager, which the first test checks through ActiveSelf.
    toast.SetActive(false);
    // The template hangs under the canvas and not under this container, so the container's child
    // count is the number of toasts alone.
    container_ = &Element("Toasts");

    NotificationManager& manager = Engine::GameObject::Create("Notifications").AddComponent<NotificationManager>();
    manager.notificationTemplate = &toast;
    manager.container = &container_->GetTransform();
    return manager;
  }
  Engine::GameObject* container_ = nullptr;
};

struct KindCase {
  NotificationType type;
  Engine::Color color;
};

TEST_F(NotificationTest, AToastCarriesItsTextAndTheColourOfItsKind) {
  NotificationManager& manager = Manager();
  const KindCase cases[] = {
      {NotificationType::Info, {0, 0, 1, 1}},
      {NotificationType::Warning, {1, 1, 0, 1}},
      {NotificationType::Error, {1, 0, 0, 1}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(System::Format("{0}", c.type));
    const std::string message = System::Format("{0} message", c.type);
    Notification* toast = manager.CreateNotification(message, c.type);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());
    EXPECT_EQ(toast->GetTransform().GetParent(), &container_->GetTransform());
    EXPECT_EQ(toast->notificationType, c.type);
    ASSERT_NE(toast->text.Get(), nullptr);
    EXPECT_EQ(toast->text->GetText(), message);
    // The copy's text must point at the label inside the copy. If it still pointed at the
    // template's label, each new toast would overwrite the message of the others.
    EXPECT_NE(toast->text.Get(), manager.notificationTemplate->GetComponent<Notification>()->text.Get());
    Engine::Player::RunFrames(1);
    EXPECT_EQ(toast->GetComponent<Engine::UI::Image>()->GetColor(), c.color);
  }
  // The short form is an Info toast.
  Notification* info = manager.CreateNotification("Hello");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->notificationType, NotificationType::Info);
  // The template itself is left as it was.
  EXPECT_FALSE(manager.notificationTemplate->ActiveSelf());
}

TEST_F(NotificationTest, AToastClosesItselfAfterItsDurationOfScaledTime) {
  struct Case {
    float timeScale;
    double closesAfter;  // real seconds
  };
  // The template leaves the duration at its default of 3 scaled seconds. At scale 0.5 that takes 3
  // / 0.5 = 6 real seconds.
  for (const Case c : {Case{1.0f, 3.0}, Case{0.5f, 6.0}}) {
    SCOPED_TRACE(c.timeScale);
    // Both cases run in one fixture, so the second needs the state rebuilt by hand. SetUp makes a
    // new canvas and clears NotificationManager::Instance, without which the manager of the first
    // case would stand in the way of the new one.
    Engine::Player::Reset();
    GameTesting::ResetGameStatics();
    SetUp();
    NotificationManager& manager = Manager();
    // Set before the toast exists, so its whole life passes at this scale.
    Engine::Time::SetTimeScale(c.timeScale);
    Notification* toast = manager.CreateNotification("Saved", NotificationType::Info);
    ASSERT_NE(toast, nullptr);
    // The two steps bracket the closing moment. At scale 1 the checks fall at 2.9 and 3.1 scaled
    // seconds, at scale 0.5 at 2.95 and 3.05.
    Engine::Player::RunFor(c.closesAfter - 0.1);
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());
    Engine::Player::RunFor(0.2);
    EXPECT_FALSE(toast->GetGameObject().ActiveSelf());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator not found or 'Disappear' animation missing: Toast(Clone)"));
  }
}

TEST_F(NotificationTest, AToastWithWindowClipsAppearsAndDisappears) {
  NotificationManager& manager = Manager(true);
  Notification* toast = manager.CreateNotification("Hi", NotificationType::Warning);
  ASSERT_NE(toast, nullptr);
  auto* animator = toast->GetComponent<Engine::Animator>();
  // No frame has run yet, so opening plays "Appear" within the CreateNotification call.
  EXPECT_EQ(LastState(*animator), "Appear");
  // Just past 3 s the closing has begun but the object is still active, because the 0.25 s
  // "Disappear" clip deactivates it only at its end. About 0.05 s of the clip has passed here, and
  // the next 0.5 s covers the rest.
  Engine::Player::RunFor(3.05);
  EXPECT_EQ(LastState(*animator), "Disappear");
  EXPECT_TRUE(toast->GetGameObject().ActiveSelf());
  Engine::Player::RunFor(0.5);
  EXPECT_FALSE(toast->GetGameObject().ActiveSelf());
}

TEST_F(NotificationTest, OneManagerPerScene) {
  NotificationManager& first = Manager();
  // Held through a Ref and not a plain reference, because this manager is destroyed within the
  // next frame and the handle must then read as none.
  Engine::Ref<NotificationManager> second = Engine::GameObject::Create("More").AddComponent<NotificationManager>();
  EXPECT_EQ(NotificationManager::Instance.Get(), &first);
  Engine::Player::RunFrames(1);
  EXPECT_FALSE(second);
  // The duplicate takes its whole object with it, not just its component.
  EXPECT_EQ(Engine::GameObject::Find("More"), nullptr);
}

TEST_F(NotificationTest, ABrokenTemplateIsAnErrorAndNoToast) {
  NotificationManager& manager = Manager();
  Engine::GameObject* original = manager.notificationTemplate.Get();
  manager.notificationTemplate = nullptr;
  EXPECT_EQ(manager.CreateNotification("lost"), nullptr);
  ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);

  // Leaves a template object that exists but has no Notification, the second way a template can be
  // broken. The frame after it lets the removal take effect before the template is copied.
  Engine::Object::Destroy(*original->GetComponent<Notification>());
  Engine::Player::RunFrames(1);
  manager.notificationTemplate = original;
  EXPECT_EQ(manager.CreateNotification("lost"), nullptr);
  // The log still holds the first error, so 2 means one more for this call.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);
  // A copy made before the missing component is noticed could still hang under the container until
  // a frame passes. After it, no leftover may remain.
  Engine::Player::RunFrames(1);
  EXPECT_EQ(container_->GetTransform().ChildCount(), 0u);
}

TEST_F(NotificationTest, TheStartButtonLogsAndShowsAnInfoToast) {
  Manager();
  // The button is handed no manager, so its toast has to reach the one already in the scene.
  StartButton& button = Engine::GameObject::Create("Start").AddComponent<StartButton>();
  button.OnStartButtonClicked();
  EXPECT_TRUE(log.Contains(LogType::Log, "Start button clicked!"));
  ASSERT_EQ(container_->GetTransform().ChildCount(), 1u);
  auto* toast = container_->GetTransform().GetChild(0).GetGameObject().GetComponent<Notification>();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->notificationType, NotificationType::Info);
  EXPECT_EQ(toast->text->GetText(), "Start button clicked!");
}

}  // namespace
