#pragma once
// What the ads earned in one run, for the headless player's summary: every paid impression
// the advertisements service reports (`IAdvertisementsService.AdImpression`: format,
// placement, ad network, mediation, revenue), and the ends of the rewarded and interstitial
// shows (controllers' `Finished`: failed shows, rewards paid out, and the successful shows of
// the publisher's own cross-promotion network, which pays nothing and reports no impression
// to the service: format, placement, provider, clicked).
//
//   AdsReport ads;
//   ads.Attach();                       // before Engine::Player::Boot() or after it
//   ... frames ...
//   for (const std::string& line : ads.SummaryLines()) std::cout << line << "\n";
//
// Attach before the boot only subscribes to `Core.InitializationSucceeded` (asking the
// locator earlier would start the core outside its load-time hook); after the boot it also
// connects at once when the core runs. A stopped core (`Core.WillDeinitialize`) is left;
// a core started again is joined again. Records survive both.
//
// Impressions may arrive on the thread that delivers them; the records are guarded by a
// lock. Attach, Detach and the destructor run on the main thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Platform/Runtime/Event.h"

class AdsReport {
 public:
  struct Impression {
    std::string mediation;
    std::string format;
    std::string placement;
    std::string network;
    double revenue = 0.0;
  };

  AdsReport() = default;
  AdsReport(const AdsReport&) = delete;
  AdsReport& operator=(const AdsReport&) = delete;
  ~AdsReport();

  void Attach();
  void Detach();
  bool IsConnected() const;

  std::vector<Impression> Impressions() const;
  double TotalRevenue() const;
  struct CrossPromoShow {
    std::string format;
    std::string placement;
    std::string provider;
    bool clicked = false;
  };

  std::vector<CrossPromoShow> CrossPromoShows() const;
  // Rewarded and interstitial shows that ended without success, and rewards paid out.
  std::int32_t FailedShows() const;
  std::int32_t Rewards() const;

  // "Ads: N shown, revenue R, F failed shows, W rewards paid", then one line per format,
  // placement, network and mediation in the order first seen:
  // "  rewarded_video \"debug_rewarded\" on simulated_network via LevelPlay: 1 shown, revenue 0.020000";
  // with cross-promotion shows, "Cross-promotion: N shown, C clicked" and one line per format,
  // placement and provider: "  interstitial \"debug_interstitial\" by CrossPromoInterstitialProvider: 1 shown, 1 clicked".
  std::vector<std::string> SummaryLines() const;

 private:
  void Connect();
  void Disconnect();
  void OnImpression(const std::shared_ptr<Velmarin::Advertisements::IAdImpressionInfo>& info);
  void OnShowEnded(const char* format, const std::shared_ptr<Velmarin::Advertisements::IAdResult>& result, bool rewarded);

  bool attached_ = false;
  System::EventToken startedToken_ = 0;
  System::EventToken stoppingToken_ = 0;

  std::weak_ptr<Velmarin::Advertisements::IAdvertisementsService> service_;
  std::weak_ptr<Velmarin::Advertisements::IRewardedController> rewarded_;
  std::weak_ptr<Velmarin::Advertisements::IInterstitialController> interstitial_;
  System::EventToken impressionToken_ = 0;
  System::EventToken rewardedToken_ = 0;
  System::EventToken interstitialToken_ = 0;

  mutable std::mutex mutex_;
  std::vector<Impression> impressions_;
  std::vector<CrossPromoShow> crossPromoShows_;
  std::int32_t failedShows_ = 0;
  std::int32_t rewards_ = 0;
};
