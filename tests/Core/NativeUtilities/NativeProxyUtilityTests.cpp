// The registry of native proxies: one proxy per type and name under the kept-alive parent,
// made again once destroyed, removed on request.

#include <gtest/gtest.h>

#include "Core/Modules/NativeUtilities/Native/NativeProxyUtility.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/ScriptBehaviour.h"

namespace {

using Velmarin::Native::NativeProxyUtility;

// Two empty types, so that a lookup can differ by type alone while the name stays the same.
class ReceiverProxy : public Engine::ScriptBehaviour {};
class OtherProxy : public Engine::ScriptBehaviour {};

class NativeProxyUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Player::Reset();
    // The scenes are added before the boot. They build nothing; the second one only gives a test
    // somewhere to go when it loads another scene.
    Engine::SceneManager::AddToBuild("Boot", [](Engine::Scene) {});
    Engine::SceneManager::AddToBuild("Next", [](Engine::Scene) {});
    Engine::Player::Boot();
  }
  void TearDown() override { Engine::Player::Reset(); }
};

TEST_F(NativeProxyUtilityTest, OneProxyPerTypeAndNameUnderTheKeptAliveParent) {
  // Neither of these lookups creates anything. The parent appears with the first GetProxy call.
  EXPECT_EQ(NativeProxyUtility::NativeProxyParent(), nullptr);
  EXPECT_EQ(NativeProxyUtility::FindProxy<ReceiverProxy>("Vibration"), nullptr);

  ReceiverProxy& first = NativeProxyUtility::GetProxy<ReceiverProxy>("Vibration");
  Engine::GameObject* parent = NativeProxyUtility::NativeProxyParent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetName(), "NativeProxyParent");
  EXPECT_EQ(first.GetGameObject().GetName(), "Vibration");
  EXPECT_EQ(first.GetTransform().GetParent(), &parent->GetTransform());
  // Addresses are compared, since a second request must return the same component and not an equal
  // one.
  EXPECT_EQ(&NativeProxyUtility::GetProxy<ReceiverProxy>("Vibration"), &first);
  EXPECT_EQ(NativeProxyUtility::FindProxy<ReceiverProxy>("Vibration"), &first);
  // Another name or another type is another proxy.
  EXPECT_NE(&NativeProxyUtility::GetProxy<ReceiverProxy>("Consent"), &first);
  // A proxy of another type under this name is not returned, and the failed lookup leaves nothing
  // behind; the GetProxy call below is what makes the second proxy.
  EXPECT_EQ(NativeProxyUtility::FindProxy<OtherProxy>("Vibration"), nullptr);
  OtherProxy& other = NativeProxyUtility::GetProxy<OtherProxy>("Vibration");
  // The two classes are unrelated, so their pointers can be compared only as void pointers.
  EXPECT_NE(static_cast<void*>(&other), static_cast<void*>(&first));

  // The proxies outlive a scene load.
  Engine::SceneManager::LoadScene("Next");
  // Gives the requested load time to take place, so that the checks below look at the state after
  // the scene change.
  Engine::Player::RunFrames(2);
  EXPECT_EQ(NativeProxyUtility::FindProxy<ReceiverProxy>("Vibration"), &first);
  EXPECT_EQ(NativeProxyUtility::NativeProxyParent(), parent);
}

TEST_F(NativeProxyUtilityTest, ADestroyedProxyIsMadeAgainAndARemovedOneIsGone) {
  ReceiverProxy& first = NativeProxyUtility::GetProxy<ReceiverProxy>("Vibration");
  Engine::Object::Destroy(first.GetGameObject());
  // The frame lets the destruction finish before the registry is asked. From here on the reference
  // "first" must not be used, because its object is gone.
  Engine::Player::RunFrames(1);
  EXPECT_EQ(NativeProxyUtility::FindProxy<ReceiverProxy>("Vibration"), nullptr);
  ReceiverProxy& again = NativeProxyUtility::GetProxy<ReceiverProxy>("Vibration");
  // Only the proxy had been destroyed, so the new one has to hang under the parent again and not
  // at the root of the scene.
  EXPECT_EQ(again.GetTransform().GetParent(), &NativeProxyUtility::NativeProxyParent()->GetTransform());

  // Removal shows in the registry at once, before a frame has run, and a second removal reports
  // that there was nothing left. The game object itself is looked up only after a frame.
  EXPECT_TRUE(NativeProxyUtility::RemoveProxy<ReceiverProxy>("Vibration"));
  EXPECT_EQ(NativeProxyUtility::FindProxy<ReceiverProxy>("Vibration"), nullptr);
  EXPECT_FALSE(NativeProxyUtility::RemoveProxy<ReceiverProxy>("Vibration"));
  Engine::Player::RunFrames(1);
  EXPECT_EQ(Engine::GameObject::Find("NativeProxyParent/Vibration"), nullptr);

  // A destroyed parent takes its proxies with it; the next request makes a new one.
  NativeProxyUtility::GetProxy<ReceiverProxy>("Consent");
  Engine::Object::Destroy(NativeProxyUtility::NativeProxyParent());
  Engine::Player::RunFrames(1);
  EXPECT_EQ(NativeProxyUtility::FindProxy<ReceiverProxy>("Consent"), nullptr);
  // This one call has to make both the parent and the proxy, as both were destroyed. The parent is
  // therefore fetched anew below and not taken from an older pointer.
  ReceiverProxy& renewed = NativeProxyUtility::GetProxy<ReceiverProxy>("Consent");
  ASSERT_NE(NativeProxyUtility::NativeProxyParent(), nullptr);
  EXPECT_EQ(renewed.GetTransform().GetParent(), &NativeProxyUtility::NativeProxyParent()->GetTransform());
}

}  // namespace
