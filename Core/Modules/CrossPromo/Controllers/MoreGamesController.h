#pragma once
// The More Games page controller: no queues; it holds the catalogue page's address and one
// snapshot per product, which the waterfall source hands it, and the click target that
// opens a product. Java events reach it through its static instance.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Controllers/IFullscreenAdController.h"
#include "Core/Modules/CrossPromo/Controllers/IMoreGamesController.h"
#include "Core/Modules/CrossPromo/Queues/IAdUnitController.h"

namespace Velmarin::CrossPromo {

class MoreGamesController : public virtual IAdUnitController,
                            public virtual IFullscreenAdController,
                            public virtual IMoreGamesController,
                            public std::enable_shared_from_this<MoreGamesController> {
 public:
  MoreGamesController() = default;
  ~MoreGamesController() override;

  // The controller Java events are delivered to (null while none is initialized).
  static std::shared_ptr<MoreGamesController> Instance();

  bool IsAvailable() const override { return isAvailable_; }
  void Initialize() override;
  void Deinitialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::optional<std::string>&) override { return nullptr; }
  void SetWaterfallsData(const std::vector<WaterfallEntry>&) override {}
  bool IsAdAvailableForPlacement(const std::optional<std::string>&) override { return isAvailable_; }
  void AdvanceQueue(const std::optional<std::string>&) override {}

  bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }

  void SetMoreGamesData(const std::optional<std::string>& contentUrl,
                        const OrderedMap<std::shared_ptr<IAdInfo>>& adInfos) override;
  void SetClickTarget(std::shared_ptr<IClickTarget> clickTarget) override { clickTarget_ = std::move(clickTarget); }

  // The service's stop: Java events no longer reach this controller and it shows nothing.
  void ClearInstance();

  const std::optional<std::string>& ContentUrl() const { return contentUrl_; }
  const OrderedMap<std::shared_ptr<IAdInfo>>& AdInfos() const { return adInfos_; }
  const std::shared_ptr<IClickTarget>& ClickTarget() const { return clickTarget_; }

 protected:
  bool isAvailable_ = false;
  bool isCurrentlyDisplayingFullscreenAd_ = false;
  std::optional<std::string> contentUrl_;
  OrderedMap<std::shared_ptr<IAdInfo>> adInfos_;
  std::shared_ptr<IClickTarget> clickTarget_;
};

}  // namespace Velmarin::CrossPromo
