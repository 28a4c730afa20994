#pragma once
// The default waterfall source of the cross-promotion service
// ("Velmarin.CrossPromo.WaterfallSource.CrossPromoWaterfallSource"): it waits for the
// advertising-identifier consent, queries the server for the queue "default" (and at once for
// the queues the service names, "offline" with its cached answer), turns the promoted apps of
// each answer into queue entries per format and hands them to the format controllers. It also
// runs the More Games catalogue source.
//
// Everything runs on the main thread; the answers resume there. Answers that arrive after
// `Deinitialize` are logged and dropped.
//
// Departures, each for a fault:
// - A cached queue's answer reaches the cache file only once it has been read as a whole
//   JSON object; a broken answer leaves the good file in place and the file stands in.
// - A queue query whose identifier was already answered for that queue is not sent again
//   (consent flipping back and forth would otherwise append the same apps without end).
// - An answer that names another product id is dropped after its warning.
// - A queue name that is not a plain word is never cached (it would become a file path).

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Core/Modules/CrossPromo/WaterfallSource/IMoreGamesWaterfallSource.h"
#include "Core/Modules/CrossPromo/WaterfallSource/IWaterfallsSource.h"
#include "Core/Modules/CrossPromoInterface/WaterfallEntry.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Configuration/CrossPromoWaterfallSourceConfigNode.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/MoreGamesWaterfallSource.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallQuery.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallResponse.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/IAdSignature.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoWaterfallSource : public virtual IWaterfallsSource,
                                  public virtual IMoreGamesWaterfallSource,
                                  public std::enable_shared_from_this<CrossPromoWaterfallSource> {
 public:
  static constexpr std::string_view EmbeddedVideoFormat = "hdEmbeddedFormat";
  static constexpr std::string_view HdBannerFormat = "hdBannerFormat";
  static constexpr std::string_view SdBannerFormat = "sdBannerFormat";
  static constexpr std::string_view HtmlInterstitialFormat = "htmlInterstitialFormat";
  static constexpr std::string_view VideoInterstitialFormat = "videoInterstitialFormat";
  static constexpr std::string_view HtmlInterstitialFormatLandscape = "htmlInterstitialFormatLandscape";
  static constexpr std::string_view VideoInterstitialFormatLandscape = "videoInterstitialFormatLandscape";
  static constexpr std::string_view HtmlRewardedFormat = "htmlRewardedFormat";
  static constexpr std::string_view VideoRewardedFormat = "videoRewardedFormat";
  static constexpr std::string_view HtmlRewardedFormatLandscape = "htmlRewardedFormatLandscape";
  static constexpr std::string_view VideoRewardedFormatLandscape = "videoRewardedFormatLandscape";
  static constexpr std::string_view SmallInteractiveIconsFormat = "smallInteractiveIconsFormat";
  static constexpr std::string_view BigInteractiveIconsFormat = "bigInteractiveIconsFormat";
  static constexpr std::string_view LogPreamble = "[CPWaterfallSource]";
  static constexpr std::string_view DefaultUtm = "tarnvik_crosspromo";
  static constexpr std::string_view ZeroIdentifier = "00000000-0000-0000-0000-000000000000";

  CrossPromoWaterfallSource();
  ~CrossPromoWaterfallSource() override;

  // IWaterfallsSource
  bool IsInitialized() const override { return isInitialized_; }
  void Initialize(GetAdController getAdController) override;
  void PrepareQueueByName(const std::string& queueName, bool cache) override;
  void Deinitialize() override;
  // Completes at once with an empty signature (the other mobile platform's; no request).
  [[nodiscard]] System::Threading::Tasks::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(
      const std::string& promotedAppId, AdUnit adUnit, std::uint16_t fidelityType);

  // IMoreGamesWaterfallSource
  void AttachMoreGamesController(std::shared_ptr<IMoreGamesController> controller) override;

  // The query of Part of the protocol for a queue name (the current identifier).
  CrossPromoWaterfallQuery GetQuery(const std::optional<std::string>& queueName) const;
  // One promoted app of a format's queue as a queue entry, or none (logged).
  std::optional<WaterfallEntry> ConvertToWaterfallEntry(const std::shared_ptr<QueueItem>& item, AdUnit adUnit,
                                                        const std::optional<std::string>& campaignId,
                                                        const std::optional<std::string>& queueName);
  // Whether the device counts as landscape for the creatives (wider than tall; a square
  // screen by its orientation).
  static bool IsLandscape();

  // The latest answer body per queue name, shared by every source of the process.
  static OrderedMap<std::optional<std::string>>& CachedWaterfallsResponses();

  const std::optional<std::string>& Idfa() const { return idfa_; }
  const std::optional<std::string>& AppId() const { return appId_; }
  const std::shared_ptr<MoreGamesWaterfallSource>& MoreGames() const { return moreGamesWaterfallSource_; }

 private:
  void ProcessConsentStatus(Privacy::ConsentStatus status);
  void OnConsentChanged(Privacy::ConsentType type);
  System::Threading::Tasks::Task<void> GetIdfaAndRequestAds(System::Threading::CancellationToken token);
  void QueryServiceForAds();
  System::Threading::Tasks::Task<void> QueryForAdUnitsQueue(CrossPromoWaterfallQuery payload, bool cache,
                                                            System::Threading::CancellationToken token);
  // Whether the answer was processed (not dropped).
  bool ProcessQueueResponse(const std::string& queueName, const std::string& text);
  void ProcessResponse(const CrossPromoQueue& queue, AdUnit adUnit, const std::optional<std::string>& campaignId,
                       const std::string& queueName);
  std::optional<std::string> ReadCachedResponse(const std::string& queueName) const;
  // The node read at the start, or the defaults once it was dropped.
  const CrossPromoWaterfallSourceConfigNode& Node() const;

  GetAdController getAdController_;
  std::shared_ptr<CrossPromoWaterfallSourceConfigNode> configNode_;
  std::optional<std::string> idfa_ = std::string(ZeroIdentifier);
  std::optional<std::string> idfv_;
  std::optional<std::string> appId_;
  Privacy::ConsentStatus lastConsentStatus_ = Privacy::ConsentStatus::Unknown;
  bool isFirstConsentCallback_ = true;
  std::shared_ptr<MoreGamesWaterfallSource> moreGamesWaterfallSource_;
  OrderedMap<std::shared_ptr<CrossPromoWaterfallResponse>> lastResponses_;
  bool isInitialized_ = false;
  // Queue name and identifier of every query that was answered and processed.
  std::set<std::pair<std::string, std::string>> answeredQueries_;
  System::EventToken consentToken_ = 0;
  std::weak_ptr<Privacy::IConsentService> consentService_;
  System::Threading::CancellationTokenSource lifetime_;
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
