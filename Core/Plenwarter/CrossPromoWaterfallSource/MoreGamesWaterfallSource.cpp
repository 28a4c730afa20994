/*
 * Fetches the More Games catalogue and turns it into one ad record per product for the controller.
 * QueryForMoreGames builds the query and starts Fetch, which takes the body from the process-wide
 * cache or posts the query, then passes it to OnContentFetched. That parses the body, picks a
 * store target for each product and fills adInfos_. The controller may be attached before or after
 * the answer arrives, since whichever comes second triggers the hand-over.
 */
#include "Core/Plenwarter/CrossPromoWaterfallSource/MoreGamesWaterfallSource.h"

#include <exception>

#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/JsonSerializer/JsonSerializer.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Configuration/CrossPromoWaterfallSourceConfigNode.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSourceUtils.h"
#include "Platform/Runtime/Tasks/WithCancellation.h"

namespace Velmarin::CrossPromo::WaterfallSource {

using System::Threading::CancellationToken;
using System::Threading::Tasks::Task;

namespace {

// Gives an empty list, never null, when the answer lacks the items. Null items are dropped, but an
// item without a uri still adds an empty string: a null, one without uri and one with uri give two
// entries.
std::shared_ptr<TextList> UrisOf(const std::optional<std::vector<std::shared_ptr<CrossPromoAnalyticsItem>>>& items) {
  auto uris = std::make_shared<TextList>();
  if (!items) return uris;
  for (const auto& item : *items)
    if (item) uris->push_back(item->uri.value_or(std::string()));
  return uris;
}

}  // namespace

MoreGamesWaterfallSource::MoreGamesWaterfallSource() = default;

// Fetch works on this object without owning it, so cancelling here makes a wait still open end as
// cancelled instead of going on to use the members.
MoreGamesWaterfallSource::~MoreGamesWaterfallSource() { lifetime_.Cancel(); }

// A function-local static, so every instance shares one body and the reference Fetch holds across
// its wait stays valid.
std::optional<std::string>& MoreGamesWaterfallSource::CachedWaterfallsResponse() {
  static std::optional<std::string> body;
  return body;
}

void MoreGamesWaterfallSource::AttachController(std::shared_ptr<IMoreGamesController> controller) {
  controller_ = std::move(controller);
  // Covers a controller attached after the answer was parsed; for one attached earlier,
  // OnContentFetched does the hand-over.
  if (controller_ && response_) controller_->SetMoreGamesData(response_->htmlUrl, *adInfos_);
}

void MoreGamesWaterfallSource::QueryForMoreGames(const std::optional<std::string>& appId,
                                                 const std::optional<std::string>& idfa,
                                                 const std::optional<std::string>& idfv) {
  std::shared_ptr<CrossPromoWaterfallSourceConfigNode> node;
  if (const auto& config = Core::Config())
    node = config->GetDeserializedPropertyTree<CrossPromoWaterfallSourceConfigNode>(
        CrossPromoWaterfallSourceConfigNode::ConfigKey);
  // Without a configuration, or when it yields no node, a default-constructed node supplies the
  // service address.
  if (!node) node = std::make_shared<CrossPromoWaterfallSourceConfigNode>();
  CrossPromoWaterfallQuery query = CrossPromoWaterfallSourceUtils::DeviceQuery(appId, idfa, idfv);
  query.adUnits = std::vector<std::string>{"moreGames"};
  // Must be stored before the fetch starts, because Fetch serializes lastQuery_ as the request
  // body.
  lastQuery_ = std::move(query);
  FetchContent(node->MoreGamesServiceUrl(), std::string(CrossPromoWaterfallSourceConfigNode::MoreGamesApiRoute)).Forget();
}

Task<void> MoreGamesWaterfallSource::FetchContent(std::string serverUrl, std::string apiRoute) {
  return Fetch(std::move(serverUrl), std::move(apiRoute), lifetime_.Token());
}

Task<void> MoreGamesWaterfallSource::Fetch(std::string serverUrl, std::string apiRoute, CancellationToken token) {
  try {
    auto& held = CachedWaterfallsResponse();
    // With a body already held, no request is sent and the new query goes unused; the held body is
    // simply parsed again for this instance.
    if (!held) {
      auto handler = std::make_shared<NetworkHandler>();
      // If the request throws, the assignment does not happen and the cache stays empty, so a
      // later query asks the server again.
      held = co_await System::Threading::Tasks::WithCancellation(
          handler->SendJsonPostAsync(serverUrl, apiRoute, Serialization::Json::JsonSerializer::ViewOf(lastQuery_),
                                     std::string(LogPreamble)),
          token);
    }
    if (held) OnContentFetched(*held);
  } catch (const System::OperationCanceledException&) {
    // Cancellation is passed on before the general handler can see it, so it is not logged as a
    // failed query.
    throw;
  } catch (const std::exception& error) {
    Log::ErrorFormat("{0} Exception occured while querying for ads (More Games). Exception: {1}.", LogPreamble,
                     error.what());
  }
}

void MoreGamesWaterfallSource::OnContentFetched(const std::string& content) {
  try {
    // When parsing throws, the assignment is skipped and response_ keeps its former value; a null
    // result does replace it, and ContentFetched then reports false.
    response_ = Serialization::Json::JsonObjects::DeserializeFromString<MoreGamesResponse>(content);
  } catch (const std::exception& error) {
    Log::ErrorFormat("{0} Error deserializing response. Error message: {1}.", LogPreamble, error.what());
    return;
  }
  if (!response_) {
    Log::ErrorFormat("{0} Error on parsing response. Response is null.", LogPreamble);
    return;
  }
  if (response_->clickTargets) {
    for (const auto& [productId, clickTarget] : *response_->clickTargets) {
      std::shared_ptr<TextList> clicks;
      std::shared_ptr<TextList> impressions;
      const std::shared_ptr<CrossPromoAnalytics>* analytics =
          response_->analytics ? response_->analytics->Find(productId) : nullptr;
      // Both the lookup result and the pointer it leads to can be null; either way the product
      // gets two empty lists and is still offered, only without tracking.
      if (analytics && *analytics) {
        clicks = UrisOf((*analytics)->onClick);
        impressions = UrisOf((*analytics)->onImpression);
      } else {
        clicks = std::make_shared<TextList>();
        impressions = std::make_shared<TextList>();
      }
      std::optional<std::string> vendorBundleId;
      const auto target = GetAndroidStoreTarget(productId, clickTarget, vendorBundleId);
      // A product without a usable store target is left out of adInfos_, while the others are
      // still processed.
      if (!target) continue;
      auto info = std::make_shared<DisplayedAdInfo>();
      info->clickTrackingUrls = clicks;
      info->impressionTrackingUrls = impressions;
      info->bundleId = target->bundleId;
      info->vendorBundleId = vendorBundleId;
      info->useDefaultPage = target->useDefaultPage;
      info->storeUrl = target->url;
      info->utmSource = target->utmSource;
      adInfos_->Set(productId, std::move(info));
    }
  }
  if (controller_) controller_->SetMoreGamesData(response_->htmlUrl, *adInfos_);
}

// Prefers the store of the install's own platform and falls back to Google Play. On "samsung" with
// only googlePlay present, it returns googlePlay and sets vendorBundleId to "com.android.vending".
// The vendor always matches the returned target, and is empty when null is returned.
std::shared_ptr<CrossPromoAndroidTarget> MoreGamesWaterfallSource::GetAndroidStoreTarget(
    const std::string& productId, const std::shared_ptr<CrossPromoClickTarget>& clickTarget,
    std::optional<std::string>& vendorBundleId) {
  vendorBundleId.reset();
  if (!clickTarget) {
    Log::ErrorFormat("{0} There is missing a click target. The entry will be skipped!. ProductId: {1}", LogPreamble,
                     productId);
    return nullptr;
  }
  const std::string platform = CrossPromoWaterfallSourceUtils::GetPlatformID();
  if (platform == "amazon" && clickTarget->amazonStore) {
    vendorBundleId = std::string(CrossPromoWaterfallSourceUtils::AmazonAppStoreBundleId);
    return clickTarget->amazonStore;
  }
  if (platform == "samsung" && clickTarget->samsungStore) {
    vendorBundleId = std::string(CrossPromoWaterfallSourceUtils::SamsungGalaxyStoreBundleId);
    return clickTarget->samsungStore;
  }
  // Reached by every platform whose own target was not returned above, so a product with only an
  // Amazon target is skipped on a Samsung install.
  if (!clickTarget->googlePlay) {
    Log::ErrorFormat("{0} There is missing a click target. The entry will be skipped!. ProductId: {1}", LogPreamble,
                     productId);
    return nullptr;
  }
  if (platform != "android") {
    Log::InfoFormat(
        "{0} Source platform is {1}, but click targets for this platform were not included. Defaulting to Google Play "
        "Store.",
        LogPreamble, platform);
  }
  vendorBundleId = std::string(CrossPromoWaterfallSourceUtils::GooglePlayStoreBundleId);
  return clickTarget->googlePlay;
}

}  // namespace Velmarin::CrossPromo::WaterfallSource
