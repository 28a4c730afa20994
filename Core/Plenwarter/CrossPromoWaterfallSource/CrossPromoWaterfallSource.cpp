/*
 * Turns the advertising identifier consent into server queries, and their answers into waterfalls
 * per ad format. Initialize reads the configuration and the app id before the consent status; a
 * resolved status settles idfa_ and leads to QueryServiceForAds. From there an answer passes
 * through QueryForAdUnitsQueue, ProcessQueueResponse and ProcessResponse to the controller of its
 * format. The coroutines wait on the token of lifetime_, and configNode_ doubles as the mark that
 * the source is still in use.
 */
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSource.h"

#include <exception>

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/JsonSerializer/JsonSerializer.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSourceUtils.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/DeviceFacts.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/SignResponse.h"
#include "Platform/Runtime/Tasks/WithCancellation.h"

namespace Velmarin::CrossPromo::WaterfallSource {

using Privacy::ConsentStatus;
using Privacy::ConsentType;
using System::Threading::CancellationToken;
using System::Threading::Tasks::Task;
using Utility::FileUtility;
using Utility::TargetDirectory;

namespace {

// Only the first entry counts. With no entry the result is Unknown, which makes
// ProcessConsentStatus wait instead of querying.
ConsentStatus FirstAdvertisingIdentifierConsent(const Privacy::IConsentService& consent) {
  const auto consents = consent.GetConsents(ConsentType::AdvertisingIdentifier);
  return consents.empty() ? ConsentStatus::Unknown : consents.front().Status();
}

}  // namespace

CrossPromoWaterfallSource::CrossPromoWaterfallSource() = default;

CrossPromoWaterfallSource::~CrossPromoWaterfallSource() {
  // Ends the waits of the coroutines that hold this token, since they use members of this object
  // after they resume.
  lifetime_.Cancel();
  // An expired service has no event left to leave, and a token of 0 means that no handler was
  // added.
  if (auto consent = consentService_.lock(); consent && consentToken_ != 0) consent->ConsentChanged().Remove(consentToken_);
}

// An entry can exist and still be empty, because QueryForAdUnitsQueue also stores a missing body.
// Readers have to check both the pointer from Find and the optional behind it.
OrderedMap<std::optional<std::string>>& CrossPromoWaterfallSource::CachedWaterfallsResponses() {
  static OrderedMap<std::optional<std::string>> responses;
  return responses;
}

void CrossPromoWaterfallSource::Initialize(GetAdController getAdController) {
  moreGamesWaterfallSource_ = std::make_shared<MoreGamesWaterfallSource>();
  getAdController_ = std::move(getAdController);
  // Without a config service configNode_ stays empty on a first start, and QueryServiceForAds then
  // returns before it sends anything.
  if (const auto& config = Core::Config())
    configNode_ = config->GetDeserializedPropertyTree<CrossPromoWaterfallSourceConfigNode>(
        CrossPromoWaterfallSourceConfigNode::ConfigKey);

  if (const auto metadata = Core::GetService<Metadata::IApplicationMetadataService>())
    appId_ = metadata->StoreApplicationIdentifier();
  // Falls back when the metadata service is absent or gives no identifier. The id has to be
  // settled before the consent is handled, because QueryServiceForAds gives up without it.
  if (!appId_ || appId_->empty()) appId_ = DeviceFacts::ApplicationIdentifier();
  idfv_.reset();
  // Lets the next status through even if it is Unknown, which equals the initial
  // lastConsentStatus_ and would otherwise be taken for a repeat.
  isFirstConsentCallback_ = true;

  const auto consent = Core::GetService<Privacy::IConsentService>();
  const auto advertisingId = Core::GetService<AdvertisingId::IAdvertisingIdService>();
  // With either service missing there is no status to wait for, so the identifier is fetched at
  // once and no consent handler is registered.
  if (!consent || !advertisingId) {
    Log::WarningFormat(
        "{0} Consent Service implementation is not available in project. App might be liable for using IDFA w/o "
        "consent.",
        LogPreamble);
    GetIdfaAndRequestAds(lifetime_.Token()).Forget();
    return;
  }
  advertisingId->GetAdvertisingIdInfoAsync().Forget();
  // The current status is handled here because the event reports only later changes; a consent
  // given before the start would otherwise go unnoticed.
  ProcessConsentStatus(FirstAdvertisingIdentifierConsent(*consent));
  consentService_ = consent;
  // The destructor removes the handler, so it never outlives the source.
  consentToken_ = consent->ConsentChanged().Add([this](ConsentType type) { OnConsentChanged(type); });
}

// The event carries only the type, so the status is read again from the service. Changes of other
// consent types are ignored.
void CrossPromoWaterfallSource::OnConsentChanged(ConsentType type) {
  if (type != ConsentType::AdvertisingIdentifier) return;
  const auto consent = consentService_.lock();
  if (!consent) return;
  ProcessConsentStatus(FirstAdvertisingIdentifierConsent(*consent));
}

void CrossPromoWaterfallSource::ProcessConsentStatus(ConsentStatus status) {
  // Stops repeats so that a second Granted does not fetch and query again. For Unknown, Granted,
  // Granted after a start, the first passes by the flag, the second because it differs, and the
  // third ends here.
  if (status == lastConsentStatus_ && !isFirstConsentCallback_) {
    Log::InfoFormat("{0} consent status not actually changed", LogPreamble);
    return;
  }
  isFirstConsentCallback_ = false;
  lastConsentStatus_ = status;
  Log::InfoFormat("{0} Processing consent status change, new status is {1}.", LogPreamble, status);
  switch (status) {
    case ConsentStatus::Granted: GetIdfaAndRequestAds(lifetime_.Token()).Forget(); return;
    case ConsentStatus::Unknown:
      Log::InfoFormat("{0} Ads will not be initialized yet. Waiting for advertising identifier consent resolution...",
                      LogPreamble);
      return;
    case ConsentStatus::Unavailable:
      Log::WarningFormat(
          "{0} Advertising identifier consent is unavailable. Ads will be initialized without advertising identifier.",
          LogPreamble);
      // Unavailable differs from Denied only by its warning; both go on without a real identifier.
      [[fallthrough]];
    case ConsentStatus::Denied:
      // Replaces an identifier fetched under an earlier Granted, so that neither the next query
      // nor the lookup in answeredQueries_ uses it.
      idfa_ = std::string(ZeroIdentifier);
      QueryServiceForAds();
      return;
  }
}

Task<void> CrossPromoWaterfallSource::GetIdfaAndRequestAds(CancellationToken token) {
  try {
    const auto service = Core::GetService<CrossPromoService>();
    // Without the service idfa_ keeps its present value, and the query still goes out. The
    // identifier must be stored before QueryServiceForAds runs, because GetQuery copies it into
    // the payload.
    if (service) idfa_ = co_await System::Threading::Tasks::WithCancellation(service->GetAdvertisingId(), token);
    QueryServiceForAds();
  } catch (const System::OperationCanceledException&) {
    // Cancellation is passed on to the task, so the normal end of the source is not logged as a
    // fetch error.
    throw;
  } catch (const std::exception& error) {
    // A failed fetch ends here, and this call sends no query.
    Log::ErrorFormat("{0} Error fetching Advertising Identifier. {1}.", LogPreamble, error.what());
  }
}

void CrossPromoWaterfallSource::QueryServiceForAds() {
  // The node is also empty after Deinitialize, which keeps a late consent change from starting new
  // queries.
  if (!configNode_) return;
  Log::InfoFormat("{0} Querying service for ads ", LogPreamble);
  if (!appId_ || appId_->empty()) {
    Log::WarningFormat("{0} App Id is not set . Won't query service for ads.", LogPreamble);
    return;
  }
  const auto& node = *configNode_;
  // One enabled format is enough, because a single query covers all the ad units that the node
  // lists.
  if (node.queryForBanners || node.queryForEmbeddedSquare || node.queryForInterstitials || node.queryForRewarded ||
      node.queryForInteractiveIcons) {
    // The key joins queue and identifier: going from Granted to Denied queries again under
    // ZeroIdentifier, while returning to an identifier already answered does not. Only processed
    // answers are in the set, so a failed query can be repeated.
    if (answeredQueries_.contains({"default", idfa_.value_or(std::string())})) {
      Log::InfoFormat("{0} The queue default has already been answered for this advertising identifier.", LogPreamble);
    } else {
      QueryForAdUnitsQueue(GetQuery(std::string("default")), false, lifetime_.Token()).Forget();
    }
  }
  // This request is outside the answeredQueries_ check. The source needs no null check, since
  // configNode_ is set only in Initialize, after the source has been created.
  if (node.queryForMoreGames) moreGamesWaterfallSource_->QueryForMoreGames(appId_, idfa_, idfv_);
}

// Sends the query without looking at the consent status or answeredQueries_; the payload takes
// whatever idfa_ holds at this moment.
void CrossPromoWaterfallSource::PrepareQueueByName(const std::string& queueName, bool cache) {
  QueryForAdUnitsQueue(GetQuery(queueName), cache, lifetime_.Token()).Forget();
}

// Dropping the node is what stops later work: QueryServiceForAds returns early and
// ProcessQueueResponse rejects answers still on their way. Running requests are not cancelled, and
// the consent handler stays until the destructor.
void CrossPromoWaterfallSource::Deinitialize() {
  getAdController_ = nullptr;
  configNode_.reset();
}

Task<std::shared_ptr<IAdSignature>> CrossPromoWaterfallSource::GetSkAdNetworkSignatureAsync(const std::string&, AdUnit,
                                                                                            std::uint16_t) {
  co_return std::make_shared<SignResponse>();
}

// Takes effect only once Initialize has created the More Games source; before that the call does
// nothing.
void CrossPromoWaterfallSource::AttachMoreGamesController(std::shared_ptr<IMoreGamesController> controller) {
  if (moreGamesWaterfallSource_) moreGamesWaterfallSource_->AttachController(std::move(controller));
}

CrossPromoWaterfallQuery CrossPromoWaterfallSource::GetQuery(const std::optional<std::string>& queueName) const {
  CrossPromoWaterfallQuery query = CrossPromoWaterfallSourceUtils::DeviceQuery(appId_, idfa_, idfv_);
  query.queueName = queueName;
  query.adUnits = Node().GetSupportedAdUnits();
  query.osVersion = DeviceFacts::OperatingSystem();
  return query;
}

// The reference may end when Deinitialize drops the node, so use it at once and do not keep it
// across a co_await.
const CrossPromoWaterfallSourceConfigNode& CrossPromoWaterfallSource::Node() const {
  static const CrossPromoWaterfallSourceConfigNode defaults;
  return configNode_ ? *configNode_ : defaults;
}

// Gives nothing both for a name that cannot form a file name and for a file that does not exist,
// so the caller handles the two alike.
std::optional<std::string> CrossPromoWaterfallSource::ReadCachedResponse(const std::string& queueName) const {
  const auto file = CrossPromoWaterfallSourceUtils::CachedResponseFileName(queueName);
  if (!file || !FileUtility::FileExists(*file, TargetDirectory::PersistentDataPath)) return std::nullopt;
  return FileUtility::ReadTextFile(*file, TargetDirectory::PersistentDataPath);
}

// The payload is taken by value because the coroutine outlives the call that built it.
Task<void> CrossPromoWaterfallSource::QueryForAdUnitsQueue(CrossPromoWaterfallQuery payload, bool cache,
                                                           CancellationToken token) {
  const std::string queueName = payload.queueName.value_or(std::string());
  // Kept from the payload because idfa_ may change during the wait, and answeredQueries_ must
  // record the identifier that was really sent.
  const std::string identifier = payload.idfa.value_or(std::string());
  try {
    Log::InfoFormat("{0} Querying for ad units, queueName: {1}.", LogPreamble, queueName);
    const auto cacheFile = CrossPromoWaterfallSourceUtils::CachedResponseFileName(queueName);
    // A bad name turns off caching but not the query. From here on a true cache guarantees that
    // cacheFile has a value, which the write below relies on.
    if (cache && !cacheFile) {
      Log::ErrorFormat("{0} The queue name {1} cannot name a cache file; its answer is not cached.", LogPreamble,
                       queueName);
      cache = false;
    }
    const std::string serverUrl = Node().ServiceUrl();
    auto handler = std::make_shared<NetworkHandler>();
    std::optional<std::string> body = co_await System::Threading::Tasks::WithCancellation(
        handler->SendJsonPostAsync(serverUrl, std::string(CrossPromoWaterfallSourceConfigNode::QueueApiRoute),
                                   Serialization::Json::JsonSerializer::ViewOf(payload), std::string(LogPreamble), cache),
        token);
    // Only a cached queue is checked, since only its body would overwrite the file; other bodies
    // go on to ProcessQueueResponse unchecked.
    if (body && cache && !CrossPromoWaterfallSourceUtils::IsCompleteJsonObject(*body)) {
      // A broken answer must not replace the good cached one: the file stands in for it.
      Log::ErrorFormat("{0} Exception occured while querying for ads. Exception: {1}.", LogPreamble,
                       "the answer is not a complete JSON object; the cached answer is used instead");
      body.reset();
    }
    // Stored even when empty, so that an older body of this queue is not processed below as if it
    // were the new answer.
    CachedWaterfallsResponses().Set(queueName, body);
    if (body) {
      if (cache) FileUtility::WriteTextFile(*cacheFile, *body, TargetDirectory::PersistentDataPath);
      // A dropped answer is not recorded, which leaves the same queue and identifier free to be
      // queried again.
      if (ProcessQueueResponse(queueName, *body)) answeredQueries_.insert({queueName, identifier});
      co_return;
    }
    if (cache) {
      if (auto cached = ReadCachedResponse(queueName)) CachedWaterfallsResponses().Set(queueName, std::move(cached));
    }
    // Holds a body here only if the file supplied one; without caching the entry was just emptied
    // and nothing is processed. The result is not entered in answeredQueries_, because the server
    // has not answered this query.
    const std::optional<std::string>* held = CachedWaterfallsResponses().Find(queueName);
    if (held && *held) ProcessQueueResponse(queueName, **held);
  } catch (const System::OperationCanceledException&) {
    throw;
  } catch (const std::exception& error) {
    Log::ErrorFormat("{0} Exception occured while querying for ads. Exception: {1}.", LogPreamble, error.what());
  }
}

bool CrossPromoWaterfallSource::ProcessQueueResponse(const std::string& queueName, const std::string& text) {
  auto response = Serialization::Json::JsonObjects::DeserializeFromString<CrossPromoWaterfallResponse>(text);
  // Stored ahead of the checks, so a null or rejected response also replaces the previous one for
  // this queue.
  lastResponses_.Set(queueName, response);
  if (!response) {
    Log::InfoFormat("{0} Queue response was successful, but the response body is null!", LogPreamble);
    return false;
  }
  // A mismatch has two outcomes. With the app id "a", a response without a product id is warned
  // about and still processed, while one that names "b" is dropped.
  if (response->productId != appId_) {
    Log::WarningFormat("{0} Queue response has a different app id than queried!. Queried: `{1}` Got: `{2}`", LogPreamble,
                       appId_.value_or(std::string()), response->productId.value_or(std::string()));
    // An answer meant for another app is not ours to show.
    if (response->productId && !response->productId->empty()) {
      Log::WarningFormat("{0} The answer for `{1}` is dropped.", LogPreamble, *response->productId);
      return false;
    }
  }
  // Must stay ahead of the table below, which reads the node.
  if (!configNode_) {
    Log::WarningFormat(
        "{0} Service has been de-initialized before the response has arrived from the server, therefore it cannot be "
        "processed.",
        LogPreamble);
    return false;
  }
  const struct {
    bool asked;
    AdUnit unit;
    const char* name;
  } formats[] = {
      {configNode_->queryForBanners, AdUnit::Banner, "Banner"},
      {configNode_->queryForEmbeddedSquare, AdUnit::EmbeddedSquare, "EmbeddedSquare"},
      {configNode_->queryForInteractiveIcons, AdUnit::InteractiveIcon, "InteractiveIcon"},
      {configNode_->queryForInterstitials, AdUnit::Interstitial, "Interstitial"},
      {configNode_->queryForRewarded, AdUnit::Rewarded, "Rewarded"},
  };
  for (const auto& format : formats) {
    // A format that is switched off is skipped even if the response has a queue for it.
    if (!format.asked) continue;
    const auto queue = CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(*response, format.unit);
    // A missing queue and one without items are treated alike: the controller is not called and
    // keeps what it has.
    if (queue && !queue->queue.empty()) {
      ProcessResponse(*queue, format.unit, response->waterfallId, queueName);
    } else {
      Log::WarningFormat("{0} No Fill. Response for {1} was successful, but the queue is empty.", LogPreamble,
                         format.name);
    }
  }
  // Set even if no format had fill, so it means that an answer was processed and not that there
  // are ads to show.
  isInitialized_ = true;
  return true;
}

void CrossPromoWaterfallSource::ProcessResponse(const CrossPromoQueue& queue, AdUnit adUnit,
                                                const std::optional<std::string>& campaignId,
                                                const std::string& queueName) {
  Log::InfoFormat("{0} processing {1} response {2} count.", LogPreamble, adUnit, queue.queue.size());
  // Deinitialize clears the function, so it is tested before the call; the controller it returns
  // is tested separately.
  const auto controller = getAdController_ ? getAdController_(adUnit) : nullptr;
  if (!controller) {
    Log::ErrorFormat("{0} Could not communicate with Ad Controller to set waterfalls data", LogPreamble);
    return;
  }
  std::vector<WaterfallEntry> entries;
  for (const auto& item : queue.queue) {
    // The try sits inside the loop so that a malformed item costs only itself: if the second of
    // three throws, the first and third still reach the controller.
    try {
      if (auto entry = ConvertToWaterfallEntry(item, adUnit, campaignId, queueName)) entries.push_back(std::move(*entry));
    } catch (const std::exception& error) {
      Log::WarningFormat("{0} Malformed ad metadata. The ad will be skipped. Error: {1}", LogPreamble, error.what());
    }
  }
  Log::InfoFormat("{0} {1} processing queue of items {2} found {3} waterfall items.", LogPreamble, adUnit,
                  queue.queue.size(), entries.size());
  // Called once with the entries in response order, and also with an empty list when every item
  // was skipped.
  controller->SetWaterfallsData(entries);
}

}  // namespace Velmarin::CrossPromo::WaterfallSource
