// The More Games unit of the ads layer: it steps aside for a full-screen ad and comes back
// after it for the placement of its last show; a provider that cannot be hidden stays on
// screen without a failure.

#include <gtest/gtest.h>

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Advertisements/Selectors/FirstReadySelector.h"
#include "Core/Modules/Advertisements/Selectors/SelectorTypes.h"
#include "Core/Modules/CrossPromo/CrossPromoTypes.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviderTypes.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/MoreGames/MoreGamesController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorTypes.h"
#include "Platform/Engine/Player.h"
#include "tests/Support/CoreEnvironment.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Tests::CrossPromoProviders {
namespace {

using namespace Velmarin::Advertisements;
using Velmarin::CrossPromo::IMoreGamesAdResult;
using Velmarin::CrossPromo::MoreGamesResult;
using Velmarin::Advertisements::MoreGames::MoreGamesController;

// A More Games provider that fills when its class is told to; its show is on screen at once.
template <int Kind>
class MoreGamesDouble : public StateEventBase, public virtual IAdUnitProvider<IMoreGamesAdResult> {
 public:
  // Static because the controller comes by the provider instances itself, so the test must choose
  // the outcome before they exist. Each value of Kind gives its own copy of the flag, which lets
  // one double fill while the other fails.
  static inline bool fills = false;
  std::vector<std::string> shows;
  int hides = 0;

  // Before any show this makes a result with an empty placement and keeps it, so repeated calls
  // return the same object until Show replaces it.
  std::shared_ptr<IMoreGamesAdResult> CurrentResult() override {
    if (!result_) result_ = std::make_shared<MoreGamesResult>(shows.empty() ? "" : shows.back());
    return result_;
  }
  void Initialize() override {}
  void Deinitialize() override {}
  // Answers within the call, with no wait. The ready flag is set before the state is reported, so
  // a listener that asks IsReady during the report gets the new answer.
  void Prepare(const std::string&) override {
    ready_ = fills;
    this->SetState(fills ? AdState::Ready : AdState::PrepareFailed);
  }
  // The placement and the new result are stored before Showing is reported, so a listener reads
  // this show's result and not the previous one.
  void Show(const std::string& placement) override {
    shows.push_back(placement);
    result_ = std::make_shared<MoreGamesResult>(placement);
    this->SetState(AdState::Showing);
  }
  bool IsReady() const override { return ready_; }
  double ExpectedRevenue() const override { return 0; }

 protected:
  bool ready_ = false;
  std::shared_ptr<IMoreGamesAdResult> result_;
};

// Hiding closes its view: the show ends.
class HideableMoreGames : public MoreGamesDouble<0>, public virtual IHideableAdProvider {
 public:
  // Needs a result, which Show creates. Success is set before Finished is reported, so listeners
  // see a completed show. The ready flag is renewed here because the host turns automatic
  // preparation off, and the unit must be able to show again after the full-screen ad.
  void Hide() override {
    ++hides;
    result_->SetWasSuccess(true);
    ready_ = fills;
    SetState(AdState::Finished);
  }
};
class PlainMoreGames : public MoreGamesDouble<1> {};

// The test never hands the doubles to the controller, so the interfaces named here must match the
// classes. IHideableAdProvider is listed for the first one only, which is the difference the cases
// turn on.
void RegisterMoreGamesDoubles(System::TypeRegistrar& r) {
  r.Class<HideableMoreGames>("Velmarin.Tests.CrossPromoProviders.HideableMoreGames")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IMoreGamesAdResult>, IHideableAdProvider>();
  r.Class<PlainMoreGames>("Velmarin.Tests.CrossPromoProviders.PlainMoreGames")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IMoreGamesAdResult>>();
}

// Joins three registrations into one function, since a module entry takes a single function per
// name.
void RegisterAdsLayer(System::TypeRegistrar& r) {
  RegisterContractTypes(r);
  RegisterControllerTypes(r);
  Selectors::RegisterSelectorTypes(r);
}

// The unit's surroundings: the first-ready selector, no automatic preparation.
class Host : public virtual IAdUnitControllerHost {
 public:
  // Exactly one double fills in each case, so picking the first ready provider gives a known
  // choice whatever the order of the list.
  std::shared_ptr<ISelectorMarker> GetSelectorFor(const System::Type&) override {
    return std::make_shared<Selectors::FirstReadySelector<IMoreGamesAdResult>>();
  }
  bool AutoPrepareFor(const System::Type&) override { return false; }
  bool UseDummyProvidersOnDevice() override { return false; }
  bool DebugProviderStateChanges() override { return false; }
  int TimeoutPrepareAfterMs() override { return 100; }
  void RaiseFullscreenAdShownEvent() override {}
  void RaiseFullscreenAdHiddenEvent() override {}
};

struct Case {
  const char* name;
  bool hideableFills;    // the hideable provider is the one chosen
  bool showFirst;        // More Games is on screen when the full-screen ad begins
  bool wasShown;
  int hides;
  std::vector<std::string> showsAfterTheEnd;  // of the chosen provider
};

// In the second case the show for "menu" is hidden once when the full-screen ad begins and
// repeated when it ends, which gives two entries. In the third the provider stays on screen, so
// nothing counts as put aside and "menu" is shown once. In the first there is nothing to hide or
// bring back.
const Case Cases[] = {
    {"not on screen", true, false, false, 0, {}},
    {"on screen, hideable", true, true, true, 1, {"menu", "menu"}},
    {"on screen, cannot be hidden", false, true, false, 0, {"menu"}},
};

class MoreGamesUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.SetUp(Testing::EngineEnvironment::Dispatcher::PumpedEachFrame, 1.0 / 60.0);
    engine_.UseRegistry(Testing::SdkModules({{ModuleName, &RegisterAdsLayer},
                                             {Selectors::QvsdkModuleName, &Selectors::RegisterQvsdkSelectorTypes},
                                             {Velmarin::CrossPromo::ModuleName, &Velmarin::CrossPromo::RegisterTypes},
                                             {Velmarin::CrossPromo::ProvidersModuleName, &Velmarin::CrossPromo::RegisterProviderTypes},
                                             {"Velmarin.Tests.CrossPromoProviders.MoreGames", &RegisterMoreGamesDoubles}}),
                        /*checkLoaded=*/true);
    // The host has to be in place before a test creates its controller, and TearDown takes it out
    // before the engine goes down.
    AdUnitControllerHost::Install(host_);
  }
  void TearDown() override {
    AdUnitControllerHost::Install({});
    engine_.TearDown();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) ::Engine::Player::Tick();
  }

  Testing::EngineEnvironment engine_;
  Testing::LogCapture log_;
  std::shared_ptr<Host> host_ = std::make_shared<Host>();
};

TEST_F(MoreGamesUnitTest, StepsAsideForAFullscreenAdAndComesBackAfterIt) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    // Set before the controller is created, because the doubles read the flag when they are
    // prepared. The two values are opposites, so one provider is ready and the other fails.
    HideableMoreGames::fills = c.hideableFills;
    PlainMoreGames::fills = !c.hideableFills;
    auto controller = std::make_shared<MoreGamesController>();
    controller->Initialize();
    std::shared_ptr<HideableMoreGames> hideable;
    std::shared_ptr<PlainMoreGames> plain;
    // Finds each double by its concrete type and keeps the first match, so the test depends
    // neither on the order of the providers nor on what else is in the list.
    for (const auto& provider : controller->Providers()) {
      if (!hideable) hideable = std::dynamic_pointer_cast<HideableMoreGames>(provider);
      if (!plain) plain = std::dynamic_pointer_cast<PlainMoreGames>(provider);
    }
    ASSERT_TRUE(hideable && plain);
    if (c.showFirst) {
      controller->Show("menu");
      // 30 frames are half a second of virtual time, well past the host's 100 ms limit for a
      // preparation.
      Frames(30);
      ASSERT_EQ(controller->State(), AdState::Showing);
    }
    // The events are passed in directly; no real full-screen ad is involved.
    controller->OnAdEvent(FullscreenAdShownEvent{});
    // Read between the two events, while the unit still has to remember whether it stepped aside.
    EXPECT_EQ(controller->WasShown(), c.wasShown);
    EXPECT_EQ(hideable->hides, c.hides);
    Frames(5);
    controller->OnAdEvent(FullscreenAdHiddenEvent{});
    Frames(30);
    const std::vector<std::string>& shows = c.hideableFills ? hideable->shows : plain->shows;
    EXPECT_EQ(shows, c.showsAfterTheEnd);
    // Ends this controller before the next case flips the static flags and builds a new one.
    controller->Deinitialize();
  }
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromoProviders
