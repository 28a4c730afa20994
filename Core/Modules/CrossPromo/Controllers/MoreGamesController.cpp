#include "Core/Modules/CrossPromo/Controllers/MoreGamesController.h"

#include <mutex>

namespace Velmarin::CrossPromo {

namespace {
std::mutex instanceMutex;
std::weak_ptr<MoreGamesController> instance;
}  // namespace

MoreGamesController::~MoreGamesController() = default;

std::shared_ptr<MoreGamesController> MoreGamesController::Instance() {
  std::lock_guard lock(instanceMutex);
  return instance.lock();
}

void MoreGamesController::Initialize() {
  std::lock_guard lock(instanceMutex);
  instance = weak_from_this();
}

void MoreGamesController::Deinitialize() { ClearInstance(); }

void MoreGamesController::ClearInstance() {
  {
    std::lock_guard lock(instanceMutex);
    if (instance.lock().get() == this) instance.reset();
  }
  isCurrentlyDisplayingFullscreenAd_ = false;
}

void MoreGamesController::SetMoreGamesData(const std::optional<std::string>& contentUrl,
                                           const OrderedMap<std::shared_ptr<IAdInfo>>& adInfos) {
  contentUrl_ = contentUrl;
  adInfos_ = adInfos;
}

}  // namespace Velmarin::CrossPromo
