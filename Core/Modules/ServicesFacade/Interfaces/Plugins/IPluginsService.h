#pragma once
// The legacy plugin facade: the game's state and the facade's parts (ads, store, social,
// device, notifications, tracking, remote configuration, game services, privacy). A
// configurable slot of the core; no implementation in this build, so `Core.Plugins` stays
// empty and code that uses it works without it.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/pluginsServiceType",
//                           "Velmarin.TestPlugins.TestPluginsService");
//   ServiceInitializationConfigurationAttribute() (without the flag: a failure is tolerated).
//   No identifying-type mark (it is a slot).
//
// Naming: the facade's `IsInitialized` is the `IsInitialized()` of the core service contract
// (one function in C++). The properties `System`, `Privacy`, `Config` and `GameServices` share
// their names with namespaces; inside this class those namespaces are written fully
// qualified.

#include <memory>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/GameState.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IAds.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IConfig.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IGameServices.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ILocalNotification.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IPushNotification.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ISocial.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IStoreNative.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ISystem.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ITracking.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/Privacy/IPrivacy.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Plugins {

class IPluginsService : public virtual ICoreService {
 public:
  ~IPluginsService() override = default;

  virtual ::Velmarin::Plugins::GameState GameState() const = 0;
  virtual std::shared_ptr<IAds> Ads() const = 0;
  virtual std::shared_ptr<IStoreNative> Store() const = 0;
  virtual std::shared_ptr<ISocial> Social() const = 0;
  virtual std::shared_ptr<ISystem> System() const = 0;
  virtual std::shared_ptr<IPushNotification> PushNotification() const = 0;
  virtual std::shared_ptr<ILocalNotification> LocalNotification() const = 0;
  virtual std::shared_ptr<ITracking> Tracking() const = 0;
  virtual std::shared_ptr<IConfig> Config() const = 0;
  virtual std::shared_ptr<IGameServices> GameServices() const = 0;
  virtual std::shared_ptr<::Velmarin::Plugins::Privacy::IPrivacy> Privacy() const = 0;
  // IsInitialized(): see ICoreServiceBase.
  virtual void SetGameState(::Velmarin::Plugins::GameState gameState) = 0;
  virtual ::System::Event<>& Initialized() = 0;
  virtual ::System::Event<>& ResetInapps() = 0;
};

}  // namespace Velmarin::Plugins
