/*
 * Checks how typed ad controllers are looked up from an advertisements service by the result
 * contract they serve. The fake service keeps controllers in a map keyed by the contract's type
 * id, and the lookups of the service and of the extension helpers end in its FindAdUnitController.
 * The helpers for one format also need the found controller to implement that format's own
 * interface. The fake controllers have inert methods, because the tests compare only which object
 * comes back.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"

namespace Velmarin::Advertisements::Tests {

// A controller of format T that does nothing.
template <class T>
class FakeController : public virtual IAdUnitController<T> {
 public:
  using typename IAdUnitController<T>::PrepareCallback;
  using typename IAdUnitController<T>::ResultCallback;

  AdState State() const override { return AdState::PreInitialization; }
  System::Event<AdState>& StateChanged() override { return stateChanged_; }
  void Initialize() override {}
  void Deinitialize() override {}
  void Prepare(const std::string&) override {}
  void Show(const std::string&) override {}
  void Prepare() override {}
  void Show() override {}
  // The six events without arguments share one object, so a handler added to one of them would be
  // attached to the others too. That is enough here, as the tests raise none of them.
  System::Event<>& Ready() override { return none_; }
  System::Event<>& PrepareFailed() override { return none_; }
  System::Event<>& WillShow() override { return none_; }
  System::Event<>& Showing() override { return none_; }
  System::Event<>& ShowFailed() override { return none_; }
  System::Event<>& Clicked() override { return none_; }
  System::Event<std::shared_ptr<T>>& Finished() override { return finished_; }
  std::shared_ptr<IAdUnitProvider<T>> CurrentProvider() const override { return nullptr; }
  void Prepare(PrepareCallback, const std::string&) override {}
  void Show(ResultCallback, const std::string&) override {}
  void Prepare(PrepareCallback) override {}
  void Show(ResultCallback) override {}
  bool IsReady() const override { return false; }
  System::Event<bool>& AvailabilityChanged() override { return availability_; }
  std::vector<std::shared_ptr<IAdUnitProvider<T>>> Providers() const override { return {}; }

 private:
  System::Event<AdState> stateChanged_;
  System::Event<> none_;
  System::Event<std::shared_ptr<T>> finished_;
  System::Event<bool> availability_;
};

// Joins the do-nothing implementation with the format's own interface. The inheritance is virtual
// so that the overrides in FakeController can also serve an IAdUnitController base reached through
// the second interface, with one shared base object instead of two ambiguous ones.
class FakeRewardedController : public FakeController<IRewardedAdResult>, public virtual IRewardedController {};
class FakeInterstitialController : public FakeController<IInterstitialAdResult>,
                                   public virtual IInterstitialController {};
class FakeBannerController : public FakeController<IBannerAdResult>, public virtual IBannerController {
 public:
  // The banner fake has to add Hide and Destroy, which FakeController does not implement.
  void Hide() override {}
  void Destroy() override {}
};

// An ads service that serves the controllers it is given, by result contract.
class FakeAdvertisementsService : public virtual IAdvertisementsService {
 public:
  // Callers must name T, as in Add<IRewardedAdResult>(rewarded): the compiler cannot deduce it
  // from a pointer to a derived controller, because deduction does not look at shared pointer
  // conversions.
  template <class T>
  void Add(std::shared_ptr<IAdUnitController<T>> controller) {
    // The key is the result contract and not the controller's class, so a second Add for the same
    // contract replaces the first controller.
    controllers_[typeid(T)] = std::move(controller);
  }

  bool IsInitialized() const override { return true; }
  System::Event<std::shared_ptr<IAdImpressionInfo>>& AdImpression() override { return impression_; }
  System::Event<bool>& FullscreenAdShown() override { return fullscreen_; }

 protected:
  void InitializeService() override {}
  void DeinitializeService() override {}
  // An unknown contract gives a null pointer and not an exception, which is what the test for
  // missing controllers builds on. The Id of the requested type has to equal the typeid used as
  // the key in Add.
  std::shared_ptr<IAdUnitControllerBase> FindAdUnitController(const System::Type& resultContract) override {
    const auto found = controllers_.find(resultContract.Id());
    return found == controllers_.end() ? nullptr : found->second;
  }

 private:
  std::map<std::type_index, std::shared_ptr<IAdUnitControllerBase>> controllers_;
  System::Event<std::shared_ptr<IAdImpressionInfo>> impression_;
  System::Event<bool> fullscreen_;
};

using Ext = AdvertisementsServiceExtensions;

TEST(AdvertisementsServiceExtensionsTest, FormatControllersAreFoundByTheirResultContract) {
  FakeAdvertisementsService service;
  const auto rewarded = std::make_shared<FakeRewardedController>();
  const auto interstitial = std::make_shared<FakeInterstitialController>();
  const auto banner = std::make_shared<FakeBannerController>();
  service.Add<IRewardedAdResult>(rewarded);
  service.Add<IInterstitialAdResult>(interstitial);
  service.Add<IBannerAdResult>(banner);

  // Raw pointers are compared because the two shared pointers have different static types;
  // equality shows that the very object that was added comes back.
  EXPECT_EQ(Ext::GetRewardedController(service).get(), rewarded.get());
  EXPECT_EQ(Ext::GetInterstitialController(service).get(), interstitial.get());
  EXPECT_EQ(Ext::GetBannerController(service).get(), banner.get());
  // Both lookups lead to the same registered controller.
  EXPECT_EQ(service.GetController<IRewardedAdResult>(), service.GetAdUnitController<IRewardedAdResult>());
}

TEST(AdvertisementsServiceExtensionsTest, MissingOrForeignControllersGiveNone) {
  FakeAdvertisementsService service;
  EXPECT_EQ(Ext::GetRewardedController(service), nullptr);
  EXPECT_EQ(service.GetAdUnitController<IAppOpenAdResult>(), nullptr);

  // A rewarded-format controller that is not an IRewardedController.
  const auto plain = std::make_shared<FakeController<IRewardedAdResult>>();
  service.Add<IRewardedAdResult>(plain);
  // The generic lookup needs only the contract, so it finds the plain controller. The rewarded
  // helper gives null for the same entry, because the object lacks the IRewardedController
  // interface.
  EXPECT_EQ(service.GetAdUnitController<IRewardedAdResult>().get(), plain.get());
  EXPECT_EQ(Ext::GetRewardedController(service), nullptr);
}

}  // namespace Velmarin::Advertisements::Tests
