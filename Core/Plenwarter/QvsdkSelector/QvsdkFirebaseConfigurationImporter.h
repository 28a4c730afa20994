#pragma once
// Imports the remote-configuration values of one ad format into the default selector's
// settings of that format (the node's entry, shared by every selector of the format).
//
//   auto importer = std::make_shared<QvsdkFirebaseConfigurationImporter<IRewardedAdResult>>();
//   importer->ImportConfig(node);                       // once, from the selector's construction
//   while (importer->IsWaitingForFirebaseConfig()) ...  // a selection waits a while for it
//
// `ImportConfig(configNode)`:
// 1. takes the node's entry for the format; without one it logs "[{0}] AdUnitConfig is null."
//    and stops (nothing is fetched, no selection waits);
// 2. looks up the remote-configuration service (the core's `IFirebaseRemoteConfigService`);
//    without one it stops (no wait either);
// 3. is waiting from now on, and fetches the remote values at once when the service reports
//    that its back end is initialized, else when it raises
//    `FirebaseRemoteConfigInitializedSuccessful` (that subscription stays while the importer
//    lives). A failed fetch only ends the wait.
// `GetConfiguration(remoteConfig)` (the fetch's success): logs "[{0}] RemoteConfig fetched.",
// writes the values into the entry (QvsdkRemoteSettings.h) and ends the wait.
//
// The fetch's answers are applied on the main thread (passed to the main-thread dispatcher
// when they arrive elsewhere); an answer that comes after the importer is gone is dropped.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkAdFormat.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkRemoteSettings.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorConfigNode.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements::Selectors {

template <class T>
class QvsdkFirebaseConfigurationImporter : public virtual System::Object,
                                           public std::enable_shared_from_this<QvsdkFirebaseConfigurationImporter<T>> {
 public:
  using RemoteValues = Firebase::IFirebaseRemoteConfigService::RemoteValues;
  using ServiceLookup = std::function<std::shared_ptr<Firebase::IFirebaseRemoteConfigService>()>;

  // The running remote-configuration service of the core.
  static std::shared_ptr<Firebase::IFirebaseRemoteConfigService> CoreRemoteConfigService() {
    return Core::GetService<Firebase::IFirebaseRemoteConfigService>();
  }

  QvsdkFirebaseConfigurationImporter() : QvsdkFirebaseConfigurationImporter(&CoreRemoteConfigService) {}
  explicit QvsdkFirebaseConfigurationImporter(ServiceLookup serviceLookup) : serviceLookup_(std::move(serviceLookup)) {}
  QvsdkFirebaseConfigurationImporter(const QvsdkFirebaseConfigurationImporter&) = delete;
  QvsdkFirebaseConfigurationImporter& operator=(const QvsdkFirebaseConfigurationImporter&) = delete;
  ~QvsdkFirebaseConfigurationImporter() override {
    if (firebaseService && initializedToken_ != 0) firebaseService->FirebaseRemoteConfigInitializedSuccessful().Remove(initializedToken_);
  }

  void ImportConfig(const std::shared_ptr<QvsdkSelectorConfigNode>& configNode) {
    adUnitConfig = configNode ? configNode->EntryFor(System::Type::Of<T>()) : nullptr;
    if (!adUnitConfig) {
      Log::InfoFormat("[{0}] AdUnitConfig is null.", ClassName());
      return;
    }
    firebaseService = serviceLookup_ ? serviceLookup_() : nullptr;
    if (!firebaseService) return;
    isWaitingForFirebaseConfig = true;
    if (firebaseService->IsRemoteConfigInitialized()) {
      Fetch();
    } else {
      const std::weak_ptr<QvsdkFirebaseConfigurationImporter> weak = this->weak_from_this();
      initializedToken_ = firebaseService->FirebaseRemoteConfigInitializedSuccessful().Add([weak] {
        if (const auto self = weak.lock()) self->Fetch();
      });
    }
  }

  void GetConfiguration(const RemoteValues& remoteConfig) {
    Log::InfoFormat("[{0}] RemoteConfig fetched.", ClassName());
    if (const QvsdkAdFormat* format = QvsdkAdFormat::Of(System::Type::Of<T>()); format && adUnitConfig) {
      QvsdkRemoteSettings::Apply(*format, *adUnitConfig, remoteConfig, ClassName(), System::Type::Of<T>().Name());
    }
    isWaitingForFirebaseConfig = false;
  }

  // True from the start of an import until the remote values were applied or the fetch failed.
  bool IsWaitingForFirebaseConfig() const { return isWaitingForFirebaseConfig; }
  // The node's entry for the format (null when it has none or before the import).
  const std::shared_ptr<QvsdkSelectorAdUnitConfig>& AdUnitConfig() const { return adUnitConfig; }
  const std::shared_ptr<Firebase::IFirebaseRemoteConfigService>& FirebaseService() const { return firebaseService; }

  std::string ClassName() const { return std::string(this->GetType().Name()); }

 private:
  void Fetch() {
    const std::weak_ptr<QvsdkFirebaseConfigurationImporter> weak = this->weak_from_this();
    firebaseService->FetchRemoteConfig(
        [weak](const RemoteValues& remoteConfig) {
          Utility::ThreadUtility::ExecuteOnMainThread([weak, values = remoteConfig] {
            if (const auto self = weak.lock()) self->GetConfiguration(values);
          });
        },
        [weak] {
          Utility::ThreadUtility::ExecuteOnMainThread([weak] {
            if (const auto self = weak.lock()) self->isWaitingForFirebaseConfig = false;
          });
        });
  }

  std::shared_ptr<QvsdkSelectorAdUnitConfig> adUnitConfig;
  std::shared_ptr<Firebase::IFirebaseRemoteConfigService> firebaseService;
  bool isWaitingForFirebaseConfig = false;
  ServiceLookup serviceLookup_;
  System::EventToken initializedToken_{};
};

}  // namespace Velmarin::Advertisements::Selectors
