#pragma once
// The More Games catalogue controller: no queues. The waterfall source hands it the catalogue
// page's address with one snapshot per product id; it downloads the page (available once it
// is there), makes the one live `MoreGames` ad, opens the library's More Games view with the
// whitelist of installed games, and turns the page's click and impression reports into each
// game's click chain (through its click target) and impression pings (once per game and
// catalogue). Java events reach it through its static instance (`HandleAdEvent`).
//
// - A second show while the view is up only warns.
// - A show the library refuses (an error of its call, or "shown" with "false") leaves the
//   catalogue idle and able to show again; reports the page gets wrong, and reports for an ad
//   already gone (a repeated "hidden"), are logged and change nothing.
//
// Main thread (the library delivers its events there; the assets service reports there).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Controllers/IFullscreenAdController.h"
#include "Core/Modules/CrossPromo/Controllers/IMoreGamesController.h"
#include "Core/Modules/CrossPromo/Queues/IAdUnitController.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::CrossPromo {

class CrossPromoService;
class MoreGames;

// What the page reports of a click and of the games seen.
class MoreGamesClickCallbackData : public virtual System::Object {
 public:
  std::string type;
  std::string platformId;
  static void VisitFields(System::FieldList<MoreGamesClickCallbackData>& f) {
    f.Public("type", &MoreGamesClickCallbackData::type);
    f.Public("platformId", &MoreGamesClickCallbackData::platformId);
  }
};

class MoreGamesImpressionCallbackData : public virtual System::Object {
 public:
  std::string type;
  std::vector<std::string> platformIds;
  static void VisitFields(System::FieldList<MoreGamesImpressionCallbackData>& f) {
    f.Public("type", &MoreGamesImpressionCallbackData::type);
    f.Public("platformIds", &MoreGamesImpressionCallbackData::platformIds);
  }
};

class MoreGamesController : public virtual IAdUnitController,
                            public virtual IFullscreenAdController,
                            public virtual IMoreGamesController,
                            public std::enable_shared_from_this<MoreGamesController> {
 public:
  static constexpr const char* LogPreamble = "[MoreGamesController] ";
  static constexpr const char* WhitelistKey = "$whitelist_0$";

  // `service` outlives the controller (it owns it).
  explicit MoreGamesController(CrossPromoService& service) : service_(service) {}
  ~MoreGamesController() override;

  // The controller Java events are delivered to (null while none is initialized).
  static std::shared_ptr<MoreGamesController> Instance();

  bool IsAvailable() const override { return hostHtmlLocalPath_.has_value(); }
  void Initialize() override;
  void Deinitialize() override;
  // The live ad, or a new one; none while the page is missing. The placement does not matter.
  std::shared_ptr<IAd> GetAdForPlacement(const std::optional<std::string>& placement) override;
  void SetWaterfallsData(const std::vector<WaterfallEntry>&) override {}
  bool IsAdAvailableForPlacement(const std::optional<std::string>&) override { return IsAvailable(); }
  void AdvanceQueue(const std::optional<std::string>&) override {}

  bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }

  // Keeps the games and downloads the page (over https).
  void SetMoreGamesData(const std::optional<std::string>& contentUrl,
                        const OrderedMap<std::shared_ptr<IAdInfo>>& adInfos) override;
  void SetClickTarget(std::shared_ptr<IClickTarget> clickTarget) override { clickTarget_ = std::move(clickTarget); }

  // Opens the view of the live ad with the page and the whitelist.
  void ShowMoreGames();
  // The library's More Games events.
  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);

  // The service's stop: Java events no longer reach this controller and it shows nothing.
  void ClearInstance();

  // The product ids of the installed games, joined by ", " in the catalogue's order.
  std::string Whitelist();
  // The address the page is downloaded from: an "http://" scheme becomes "https://", except
  // for the device itself (a development server on the loopback interface).
  static std::string PageDownloadAddress(const std::string& contentUrl);

  const std::optional<std::string>& ContentUrl() const { return contentUrl_; }
  const std::optional<std::string>& HostHtmlLocalPath() const { return hostHtmlLocalPath_; }
  const OrderedMap<std::shared_ptr<IAdInfo>>& AdInfos() const { return adInfos_; }
  const std::shared_ptr<IClickTarget>& ClickTarget() const { return clickTarget_; }
  bool IsDisplaying() const { return isDisplaying_; }

 private:
  void Dispatch(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnHidden();
  void OnShown(const std::string& data);
  void OnClick(const std::string& data);
  void OnImpression(const std::string& data);
  static System::Threading::Tasks::Task<void> RunGameClick(std::shared_ptr<MoreGamesController> self,
                                                           std::string productId);

  CrossPromoService& service_;
  bool isCurrentlyDisplayingFullscreenAd_ = false;
  std::optional<std::string> hostHtmlLocalPath_;
  OrderedMap<std::shared_ptr<IAdInfo>> adInfos_;
  std::shared_ptr<IClickTarget> clickTarget_;
  std::shared_ptr<MoreGames> currentAd_;
  bool isDisplaying_ = false;
  std::optional<std::string> contentUrl_;
};

}  // namespace Velmarin::CrossPromo
