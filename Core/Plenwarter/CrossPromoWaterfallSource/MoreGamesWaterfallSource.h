#pragma once
// The More Games catalogue source, made and driven by the waterfall source: it asks the
// server once per process for the catalogue page (route "/api/runtime/MoreGamesQueue"),
// prepares one click-and-impression record per promoted product and hands the page address
// and the records to the attached More Games controller.

#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/CrossPromo/Controllers/IMoreGamesController.h"
#include "Core/Modules/CrossPromoInterface/IAdInfo.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoClickTarget.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallQuery.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/MoreGamesResponse.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class MoreGamesWaterfallSource : public std::enable_shared_from_this<MoreGamesWaterfallSource> {
 public:
  static constexpr std::string_view LogPreamble = "[MoreGames Waterfall Source] ";

  MoreGamesWaterfallSource();
  ~MoreGamesWaterfallSource();
  MoreGamesWaterfallSource(const MoreGamesWaterfallSource&) = delete;
  MoreGamesWaterfallSource& operator=(const MoreGamesWaterfallSource&) = delete;

  bool ContentFetched() const { return response_ != nullptr; }
  const std::shared_ptr<MoreGamesResponse>& Response() const { return response_; }
  const std::shared_ptr<OrderedMap<std::shared_ptr<IAdInfo>>>& AdInfos() const { return adInfos_; }
  const CrossPromoWaterfallQuery& LastQuery() const { return lastQuery_; }

  void AttachController(std::shared_ptr<IMoreGamesController> controller);
  void QueryForMoreGames(const std::optional<std::string>& appId, const std::optional<std::string>& idfa,
                         const std::optional<std::string>& idfv);
  // Asks the server unless the process holds the answer already; nobody waits for it.
  [[nodiscard]] System::Threading::Tasks::Task<void> FetchContent(std::string serverUrl, std::string apiRoute);
  void OnContentFetched(const std::string& content);
  // The store target of the install's platform, and the package name of that store; none
  // (logged) when the product has none that fits.
  static std::shared_ptr<CrossPromoAndroidTarget> GetAndroidStoreTarget(const std::string& productId,
                                                                        const std::shared_ptr<CrossPromoClickTarget>& clickTarget,
                                                                        std::optional<std::string>& vendorBundleId);

  // The answer body, held for the life of the process.
  static std::optional<std::string>& CachedWaterfallsResponse();

 private:
  System::Threading::Tasks::Task<void> Fetch(std::string serverUrl, std::string apiRoute,
                                             System::Threading::CancellationToken token);

  std::shared_ptr<IMoreGamesController> controller_;
  std::shared_ptr<MoreGamesResponse> response_;
  std::shared_ptr<OrderedMap<std::shared_ptr<IAdInfo>>> adInfos_ = std::make_shared<OrderedMap<std::shared_ptr<IAdInfo>>>();
  CrossPromoWaterfallQuery lastQuery_;
  System::Threading::CancellationTokenSource lifetime_;
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
