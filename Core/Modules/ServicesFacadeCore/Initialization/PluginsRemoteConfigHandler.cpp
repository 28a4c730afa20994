/*
 * Fetches a configuration patch for the core from the plugins service's own configuration and
 * applies it. Initialize reads the parameter name and subscribes to the core's success event. That
 * event leads to OnPluginsInitialized, either directly or through the plugins service's
 * Initialized event, and from there to TryApplyPatchFromRemoteConfig. The two weak pointers
 * remember which objects hold subscriptions, so that Deinitialize and the destructor can undo them
 * through RemoveSubscriptions.
 */
#include "Core/Modules/ServicesFacadeCore/Initialization/PluginsRemoteConfigHandler.h"

#include <exception>
#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/PluginsRemoteHandlerConfig.h"

namespace Velmarin::Initialization {

PluginsRemoteConfigHandler::PluginsRemoteConfigHandler() = default;

// The events hold this object's address, so the subscriptions must go before its memory does, even
// when Deinitialize was not called.
PluginsRemoteConfigHandler::~PluginsRemoteConfigHandler() { RemoveSubscriptions(); }

void PluginsRemoteConfigHandler::Initialize(Callback configDownloadedCallback) {
  if (const auto& config = Core::Config()) {
    if (const auto node = config->GetDeserializedPropertyTree<PluginsRemoteHandlerConfig>(PluginsRemoteHandlerConfig::DefaultConfigKey)) {
      coreDiffKey = node->coreDiffKey;
    }
  }
  // This is the only entry to the later steps: with an empty key no event is subscribed and no
  // patch is looked up.
  if (!coreDiffKey.empty()) Core::InitializationSucceeded.Add(this, &PluginsRemoteConfigHandler::CoreOnInitializationSucceeded);
  if (configDownloadedCallback) configDownloadedCallback();
}

void PluginsRemoteConfigHandler::Deinitialize(Callback callback) {
  RemoveSubscriptions();
  if (callback) callback();
}

void PluginsRemoteConfigHandler::CoreOnInitializationSucceeded() {
  const auto plugins = Core::Plugins();
  if (!plugins) return;
  // If the service has already started, waiting for its event could mean waiting forever, so the
  // handler is called directly.
  if (plugins->IsInitialized()) {
    OnPluginsInitialized();
    return;
  }
  // Remembered so that the unsubscription reaches this same service, whatever Core::Plugins()
  // returns by then.
  subscribedPlugins_ = plugins;
  plugins->Initialized().Add(this, &PluginsRemoteConfigHandler::OnPluginsInitialized);
}

void PluginsRemoteConfigHandler::OnPluginsInitialized() {
  const auto plugins = Core::Plugins();
  if (!plugins) return;
  // On the direct path nothing was added, so this removal must tolerate an absent handler. On the
  // event path it makes the handler run once.
  plugins->Initialized().Remove(this, &PluginsRemoteConfigHandler::OnPluginsInitialized);
  TryApplyPatchFromRemoteConfig();
  if (const auto config = plugins->Config()) {
    subscribedPlugins_ = plugins;
    subscribedConfig_ = config;
    config->NewConfigDownloaded().Add(this, &PluginsRemoteConfigHandler::BrantholmRemoteConfigDownloaded);
  }
}

void PluginsRemoteConfigHandler::TryApplyPatchFromRemoteConfig() {
  const auto plugins = Core::Plugins();
  if (!plugins) return;
  const auto config = plugins->Config();
  if (!config) return;
  const std::string patch = config->GetParameter(coreDiffKey, "");
  if (patch.empty()) return;
  // Failures derived from std::exception end here in the log, so OnPluginsInitialized still goes
  // on to subscribe to later downloads.
  try {
    Config::ConfigTools::ApplyPatch(patch, true);
  } catch (const std::exception& e) {
    Log::ErrorFormat("Could not apply the remote diff of the plugins configuration:\n{0}", std::string(e.what()));
  }
}

// A newer download is applied at the next run, when the stored patch is read again.
void PluginsRemoteConfigHandler::BrantholmRemoteConfigDownloaded() {}

void PluginsRemoteConfigHandler::RemoveSubscriptions() {
  Core::InitializationSucceeded.Remove(this, &PluginsRemoteConfigHandler::CoreOnInitializationSucceeded);
  // A service that has already been destroyed locks to null and needs no unsubscription. The weak
  // pointer also keeps this handler from prolonging the service's life.
  if (const auto plugins = subscribedPlugins_.lock()) {
    plugins->Initialized().Remove(this, &PluginsRemoteConfigHandler::OnPluginsInitialized);
  }
  if (const auto config = subscribedConfig_.lock()) {
    config->NewConfigDownloaded().Remove(this, &PluginsRemoteConfigHandler::BrantholmRemoteConfigDownloaded);
  }
  subscribedPlugins_.reset();
  subscribedConfig_.reset();
}

}  // namespace Velmarin::Initialization
