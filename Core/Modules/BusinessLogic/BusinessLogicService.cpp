/*
 * Builds the revenue and ad trackers around one shared state and connects them to whichever
 * services are present. Data flows one way: service events reach small handlers, which filter them
 * and call a tracker, while remote values are stored in the state and pushed into the revenue
 * trackers by `Apply`. Each subscription leaves an undo step in `unbind_`, which `Deinitialize` or
 * the destructor runs. The trackers are created before the first subscription because the handlers
 * capture them. The state itself outlives `Deinitialize`, so custom tracking and the report keep
 * working after the stop.
 */
#include "Core/Modules/BusinessLogic/BusinessLogicService.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesService.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IProduct.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::BusinessLogic {

// Shared with the callbacks (a fetch answered after the stop still applies its values).
struct BusinessLogicService::State {
  // Not null once `Initialize` has run: a default node stands in when the configuration gives
  // none.
  std::shared_ptr<BusinessLogicConfigNode> node;
  // Empty until a fetch succeeds or an update arrives. A later failed fetch leaves the stored
  // values in place.
  std::optional<OrderedMap<std::string>> remoteConfig;
  // The trackers are shared pointers because event handlers hold their own reference to them,
  // apart from the state.
  std::shared_ptr<IapRevenueTracking> iap;
  std::shared_ptr<AdImpressionTracking> ads;
  std::shared_ptr<BasicAnalyticsTracking> analytics;
};

namespace {

using Purchase = std::shared_ptr<InAppPurchases::IPurchase>;

// A purchase without a product counts as no subscription, so the `PurchaseUpdated` handler takes
// it and the renewal handler drops it.
bool IsSubscription(const InAppPurchases::IPurchase& purchase) {
  const auto product = purchase.Product();
  return product && product->Type() == InAppPurchases::ProductType::Subscription;
}

// Used for the log lines only; a missing product gives an empty id instead of a null access.
std::string ProductId(const InAppPurchases::IPurchase& purchase) {
  const auto product = purchase.Product();
  return product ? product->Id() : std::string();
}

}  // namespace

// Covers a service destroyed without `Deinitialize`. After a normal stop the list is already empty
// and nothing is removed twice.
BusinessLogicService::~BusinessLogicService() {
  for (auto& unbind : unbind_) unbind();
}

// Hands the node and the remote values to both revenue trackers. The pointer is null while no
// remote values are stored; the purchase tracker then leaves its ladders as they are.
void BusinessLogicService::Apply(const State& state) {
  const OrderedMap<std::string>* values = state.remoteConfig ? &*state.remoteConfig : nullptr;
  state.iap->SetConfiguration(*state.node, values);
  state.ads->SetConfiguration(*state.node, values);
}

void BusinessLogicService::Initialize() {
  auto state = std::make_shared<State>();
  if (const auto& config = Core::Config()) {
    state->node = config->GetDeserializedPropertyTree<BusinessLogicConfigNode>(BusinessLogicConfigNode::ConfigKey);
  }
  // Both tracker constructors take the node, so it must exist from here on. The defaults import
  // remote values and keep the two purchase ladders at {0} with events off.
  if (!state->node) state->node = std::make_shared<BusinessLogicConfigNode>();
  state->iap = std::make_shared<IapRevenueTracking>(state->node);
  state->ads = std::make_shared<AdImpressionTracking>(state->node);
  state->analytics = std::make_shared<BasicAnalyticsTracking>();
  state_ = state;

  // Remote configuration.
  if (auto remote = Core::GetService<Firebase::IFirebaseRemoteConfigService>()) {
    if (state->node->importFirebaseConfig) {
      // The remote callbacks hold the state weakly: a fetch still under way does not keep it
      // alive, and an answer that comes after the service is gone finds nothing to lock and does
      // nothing.
      std::weak_ptr<State> weak = state;
      remote->FetchRemoteConfig(
          [weak](const OrderedMap<std::string>& values) {
            if (auto s = weak.lock()) {
              s->remoteConfig = values;
              Apply(*s);
            }
          },
          [weak] {
            // A failed fetch still applies the node, together with any values that an earlier
            // update stored.
            if (auto s = weak.lock()) Apply(*s);
          });
      // An update carries the whole live dictionary: it becomes the stored one, also when no
      // fetch succeeded before, so pushed values take effect.
      const auto token = remote->RemoteConfigUpdated().Add(
          [weak](const OrderedMap<std::string>& values, const std::vector<std::string>&) {
            if (auto s = weak.lock()) {
              s->remoteConfig = values;
              Apply(*s);
            }
          });
      unbind_.push_back([remote, token] { remote->RemoteConfigUpdated().Remove(token); });
    }
  }

  // Purchases.
  if (auto purchases = Core::GetService<InAppPurchases::IInAppPurchasesService>()) {
    // Copied into the handlers, so a change of the node's `debugMode` after the start does not
    // reach them.
    const bool debugMode = state->node->debugMode;
    auto iap = state->iap;
    // Counts new one-time purchases. Restored ones are skipped because they bring no new revenue,
    // and subscriptions are left to the renewal handler below, so one purchase that raises both
    // events is added once.
    const auto updated = purchases->PurchaseUpdated().Add([iap, debugMode](Purchase purchase) {
      if (!purchase || purchase->Restored() || (purchase->Sandboxed() && debugMode) ||
          purchase->State() != InAppPurchases::PurchaseState::Succeeded || IsSubscription(*purchase)) {
        return;
      }
      Log::InfoFormat("{0} :: {1} :: PurchaseUpdated {2}, BaseCost => {3}", "BusinessLogicService", "PurchaseUpdated",
                      ProductId(*purchase), purchase->BaseCost());
      iap->TrackPurchase(*purchase);
    });
    // The mirror of the handler above: only succeeded subscriptions pass. The two `IsSubscription`
    // tests must stay opposite, or a purchase would be counted twice or not at all.
    const auto renewed = purchases->SubscriptionRenewed().Add([iap, debugMode](Purchase purchase) {
      if (!purchase || (purchase->Sandboxed() && debugMode) ||
          purchase->State() != InAppPurchases::PurchaseState::Succeeded || !IsSubscription(*purchase)) {
        return;
      }
      Log::InfoFormat("{0} :: {1} :: SubscriptionUpdated {2}, BaseCost => {3}", "BusinessLogicService",
                      "SubscriptionUpdated", ProductId(*purchase), purchase->BaseCost());
      iap->TrackPurchase(*purchase);
    });
    // Both tokens belong to the same service, so one undo step removes the pair.
    unbind_.push_back([purchases, updated, renewed] {
      purchases->PurchaseUpdated().Remove(updated);
      purchases->SubscriptionRenewed().Remove(renewed);
    });
  }

  // Impressions.
  auto ads = Core::GetService<Advertisements::IAdvertisementsService>();
  // Looked up once and used twice: for the impressions here and for the ad results at the end.
  if (ads) {
    auto tracker = state->ads;
    const auto token = ads->AdImpression().Add(
        [tracker](std::shared_ptr<Advertisements::IAdImpressionInfo> info) { tracker->TrackAdImpression(std::move(info)); });
    unbind_.push_back([ads, token] { ads->AdImpression().Remove(token); });
  }

  // Conversion data: what already arrived, then what comes.
  if (auto attribution = Core::GetService<Attribution::IAttributionService>()) {
    auto analytics = state->analytics;
    // Data that arrived before this service started raises no event for it any more, so the stored
    // outcome is replayed first. With any other status nothing is sent until one of the two events
    // comes.
    if (attribution->ConversionDataStatus() == Attribution::ConversionStatus::Received) {
      analytics->ConversionDataReceived(attribution->ConversionData());
    } else if (attribution->ConversionDataStatus() == Attribution::ConversionStatus::Failed) {
      analytics->ConversionDataFail("Error conversion status have status failed.");
    }
    const auto received = attribution->ConversionDataReceived().Add(
        [analytics](const OrderedMap<System::Boxed>& data) { analytics->ConversionDataReceived(data); });
    const auto failed =
        attribution->ConversionDataFailed().Add([analytics](std::string error) { analytics->ConversionDataFail(error); });
    unbind_.push_back([attribution, received, failed] {
      attribution->ConversionDataReceived().Remove(received);
      attribution->ConversionDataFailed().Remove(failed);
    });
  }

  // Ad results.
  if (ads) {
    auto analytics = state->analytics;
    if (auto interstitial = Advertisements::AdvertisementsServiceExtensions::GetInterstitialController(*ads)) {
      // One finished ad gives exactly one call, a display on success or a fail otherwise; a null
      // result gives none.
      const auto token = interstitial->Finished().Add([analytics](std::shared_ptr<Advertisements::IInterstitialAdResult> r) {
        if (!r) return;
        if (r->WasSuccess()) {
          analytics->TrackAdDisplay("interstitial", r->Placement());
        } else {
          analytics->TrackAdFail("interstitial", r->Placement());
        }
      });
      unbind_.push_back([interstitial, token] { interstitial->Finished().Remove(token); });
    }
    if (auto rewarded = Advertisements::AdvertisementsServiceExtensions::GetRewardedController(*ads)) {
      // `Ready` carries no result, so a fill is tracked with the ad type alone and no placement.
      const auto ready = rewarded->Ready().Add([analytics] { analytics->TrackAdFill("rewarded"); });
      const auto finished = rewarded->Finished().Add([analytics](std::shared_ptr<Advertisements::IRewardedAdResult> r) {
        if (!r) return;
        if (r->WasSuccess()) {
          analytics->TrackAdDisplay("rewarded", r->Placement());
        } else {
          analytics->TrackAdFail("rewarded", r->Placement());
        }
      });
      unbind_.push_back([rewarded, ready, finished] {
        rewarded->Ready().Remove(ready);
        rewarded->Finished().Remove(finished);
      });
    }
  }
}

// Clearing the list after the calls keeps the destructor from running the same steps again.
// `state_` is kept on purpose of the late callbacks, which can lock it only while it is held here.
void BusinessLogicService::Deinitialize() {
  for (auto& unbind : unbind_) unbind();
  unbind_.clear();
}

// Goes straight to the tracker that also receives the ads layer's impressions, so both add to the
// same totals. Before the start the call is dropped.
void BusinessLogicService::TrackCustomAdImpression(std::shared_ptr<Advertisements::IAdImpressionInfo> adImpressionInfo) {
  if (state_) state_->ads->TrackAdImpression(std::move(adImpressionInfo));
}

void BusinessLogicService::TrackCustomPurchase(double revenue, const std::string& currency, const std::string& contentId) {
  if (state_) state_->iap->TrackCustomPurchase(revenue, currency, contentId);
}

// A snapshot: the values are copied out of the trackers, and later tracking does not change a
// report already returned.
BusinessLogicService::Report BusinessLogicService::AdRevenueReport() const {
  Report report;
  if (!state_) return report;
  report.lifetimeAdRevenue = state_->ads->LifetimeRevenue();
  report.lifetimeIapRevenue = state_->iap->LifetimeRevenue();
  report.thresholdEvents = state_->ads->ThresholdEventsSent();
  report.adImpressionEvents = state_->ads->AdImpressionEventsSent();
  return report;
}

}  // namespace Velmarin::BusinessLogic
