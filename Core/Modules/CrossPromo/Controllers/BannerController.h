#pragma once
// The controller of web-view banners: its placement queues (AdUnitControllerBase) for the unit
// AdUnit::Banner, the banners it made until the library reports them unloaded, and the entry
// point of the library's banner events (`HandleAdEvent`, static: the instance set by
// `Initialize` receives them).
//
// Banners do not play ".mp4" videos: the waterfall data it is given loses those creatives
// (and apps left without one). A banner needs both its page and its video downloaded.
//
// Main thread (the library delivers its events there).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"
#include "Platform/Engine/Vector2.h"

namespace Velmarin::CrossPromo {

class Banner;

class BannerController : public AdUnitControllerBase {
 public:
  explicit BannerController(CrossPromoService& service) : AdUnitControllerBase(service) {}
  ~BannerController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
  void Initialize() override;
  void Deinitialize() override;
  void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::optional<std::string>& placement) override;

  // The library's banner events.
  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  // 320 by 50.
  static ::Engine::Vector2 GetSupportedBannerSize();

  // The banners made and not yet reported unloaded.
  const std::map<std::string, std::shared_ptr<Banner>>& Banners() const { return banners_; }

  // The entries as banners take them: ".mp4" videos removed (the extension compared exactly).
  static std::vector<WaterfallEntry> WithoutMp4Videos(const std::vector<WaterfallEntry>& entries);

 private:
  void Dispatch(const std::string& adId, const std::string& eventId, const std::string& data);
  std::shared_ptr<Banner> Find(const std::string& adId) const;

  static inline BannerController* controller = nullptr;
  static inline ::Engine::Vector2 supportedBannerSize{};

  std::map<std::string, std::shared_ptr<Banner>> banners_;
};

}  // namespace Velmarin::CrossPromo
