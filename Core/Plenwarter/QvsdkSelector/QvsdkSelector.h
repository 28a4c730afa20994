#pragma once
// The default provider selector of the ad units ("Velmarin.Advertisements.Selectors.QvsdkSelector`1"):
// arbitrates between the unit's mediation provider and its cross-promotion provider (the
// provider marked `ICrossPromoProvider`).
//
// As a rule the mediation provider goes first and cross-promotion is the fallback.
// Cross-promotion goes first when `cpAdInterval` is not 0, at least `cpAdInterval`
// successful mediation impressions passed since the last cross-promotion one (always, with
// a negative interval), the cap `crossPromoMaxNumber` is not reached, and cross-promotion
// may go first (`crossPromoPossibleFirst`, or a mediation impression has happened this run).
// Settings per format: QvsdkSelectorConfigNode.h, remote values: QvsdkRemoteSettings.h.
//
// A selection (`SelectProvider`):
// 1. with only one kind of provider, that one is prepared (PrepareAsync) and answered;
// 2. with `cpAdInterval` -1 the mediation provider is first tried alone, `retryCount` times;
// 3. the order is fixed, and the first provider's preparation starts at once;
// 4. while remote values are still being fetched the selection waits for them, frame by
//    frame, up to `firebaseConfigWaitTimeoutMs`; settings are read at their use after that;
// 5. a mediation ad below the revenue floor gives way to cross-promotion ("ecpm-fill");
// 6. the cross-promotion provider is tagged "af_sub3" = "pre-fill" (it goes first before any
//    mediation impression), "no-fill" (it is only the fallback) or "internal-fill";
// 7. an `immediate` request answers a provider that is ready now;
// 8. up to `retryCount` cycles: the first provider within `mediationTimeout` (a capped
//    mediation placement tries the fallback), else the fallback when allowed, then a pause
//    of `waitBeforeRetry`; none after the last cycle.
// Cancellation gives none at the start of a cycle; during the pause between cycles it ends
// the selection with the cancellation. Faults and time-outs of preparations count as not
// ready. `OnFinished` counts the successful impressions (in memory, per run).
//
// Main thread; the selection's waits resume there. A selection keeps its selector alive
// until it ends.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/AdvertisementsExtensions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IPlacementCap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelector.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkAdFormat.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkFirebaseConfigurationImporter.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorConfigNode.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/WhenAny.h"
#include "Platform/Runtime/Tasks/Yield.h"
#include "Platform/Runtime/Threading/CancellationToken.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

namespace Velmarin::Advertisements::Selectors {

// The parts of the selector that do not depend on the format.
class QvsdkSelectorSupport {
 public:
  QvsdkSelectorSupport() = delete;

  static constexpr const char* AfSub3 = "af_sub3";
  static constexpr const char* PreFill = "pre-fill";
  static constexpr const char* NoFill = "no-fill";
  static constexpr const char* InternalFill = "internal-fill";
  static constexpr const char* EcpmFill = "ecpm-fill";

  // "Time since startup " with the real time since start in seconds (three decimals) and "s".
  static std::string TimeSinceStartup();
  // The node of the core configuration; a node of defaults (logged) when the configuration
  // cannot be read.
  static std::shared_ptr<QvsdkSelectorConfigNode> ReadConfigNode();
  // A time setting in milliseconds; a negative one is logged and replaced by `fallback`.
  static int Milliseconds(int value, int fallback, const char* name, const std::string& logPreamble);
  // The message of the exception being handled; "unknown error" when it carries none.
  static std::string CurrentMessage();
  // The message of `failure`; "unknown error" when there is none.
  static std::string MessageOf(const std::exception_ptr& failure);
  static const char* StatusName(System::Threading::Tasks::TaskStatus status);
};

template <class T>
class QvsdkSelector : public virtual ISelector<T>, public std::enable_shared_from_this<QvsdkSelector<T>> {
 public:
  using Provider = typename ISelector<T>::Provider;
  using Importer = QvsdkFirebaseConfigurationImporter<T>;

  // Reads "QvsdkSelectorConfigNode" from the core configuration and imports the remote values
  // through the core's remote-configuration service.
  QvsdkSelector() : QvsdkSelector(QvsdkSelectorSupport::ReadConfigNode(), &Importer::CoreRemoteConfigService) {}
  // The same over a given node and remote-configuration lookup.
  QvsdkSelector(std::shared_ptr<QvsdkSelectorConfigNode> node, typename Importer::ServiceLookup remoteConfigLookup);
  QvsdkSelector(const QvsdkSelector&) = delete;
  QvsdkSelector& operator=(const QvsdkSelector&) = delete;
  ~QvsdkSelector() override = default;

  System::Threading::Tasks::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement,
                                                         bool immediate,
                                                         System::Threading::CancellationToken cancellationToken) override {
    return Select(this->weak_from_this().lock(), std::move(providers), std::move(placement), immediate,
                  std::move(cancellationToken));
  }

  void OnFinished(std::shared_ptr<T> result) override;

  // Completes with true when the provider is ready within `ms`, else false (a fault, a
  // time-out, a cancellation); the preparation is not stopped by a time-out.
  System::Threading::Tasks::Task<bool> PrepareOrTimeout(Provider provider, std::string placement, int ms,
                                                        System::Threading::CancellationToken cancellationToken);

  // ---- What the selector keeps (tests and debug pages)
  const std::string& LogPreamble() const { return logPreamble; }
  int NonCrossPromoAdCounter() const { return nonCrossPromoAdCounter; }
  int CrossPromoAdCounter() const { return crossPromoAdCounter; }
  bool FirstNonCpFired() const { return firstNonCpFired; }
  const std::shared_ptr<QvsdkSelectorAdUnitConfig>& AdUnitConfig() const { return adUnitConfig; }
  const std::shared_ptr<QvsdkSelectorConfigNode>& ConfigNode() const { return configNode; }
  const std::shared_ptr<Importer>& ConfigurationImporter() const { return importer; }

 private:
  System::Threading::Tasks::Task<Provider> Select(std::shared_ptr<QvsdkSelector> keepAlive, std::vector<Provider> providers,
                                                 std::string placement, bool immediate,
                                                 System::Threading::CancellationToken cancellationToken);
  static std::string NameOf(const Provider& provider) {
    return provider ? std::string(provider->GetType().Name()) : std::string("null");
  }
  static std::string ResultName() { return std::string(System::Type::Of<T>().Name()); }
  static void Tag(const Provider& provider, const char* value) {
    if (const auto crossPromo = std::dynamic_pointer_cast<ICrossPromoProvider>(provider)) {
      crossPromo->AddTrackingParameter(QvsdkSelectorSupport::AfSub3, value);
    }
  }
  int MediationTimeout() const {
    return QvsdkSelectorSupport::Milliseconds(adUnitConfig->mediationTimeout, QvsdkSelectorAdUnitConfig::DefaultMediationTimeout,
                                              "mediationTimeout", logPreamble);
  }

  std::string logPreamble = "[QvsdkSelector";
  int nonCrossPromoAdCounter = 0;
  int crossPromoAdCounter = 0;
  std::shared_ptr<QvsdkSelectorAdUnitConfig> adUnitConfig;
  bool firstNonCpFired = false;
  std::shared_ptr<QvsdkSelectorConfigNode> configNode;
  std::shared_ptr<Importer> importer;
};

// ---- Implementation

template <class T>
QvsdkSelector<T>::QvsdkSelector(std::shared_ptr<QvsdkSelectorConfigNode> node,
                                typename Importer::ServiceLookup remoteConfigLookup)
    : configNode(node ? std::move(node) : std::make_shared<QvsdkSelectorConfigNode>()) {
  importer = std::make_shared<Importer>(std::move(remoteConfigLookup));
  if (configNode->importFirebaseConfig) importer->ImportConfig(configNode);
  if (const QvsdkAdFormat* format = QvsdkAdFormat::Of(System::Type::Of<T>())) {
    logPreamble += format->preambleSuffix;
    adUnitConfig = configNode->EntryFor(System::Type::Of<T>());
  }
  if (!adUnitConfig) {
    Log::Info("[QvsdkSelector] No configuration found for " + ResultName() + ", creating default");
    adUnitConfig = std::make_shared<QvsdkSelectorAdUnitConfig>();
  }
}

template <class T>
System::Threading::Tasks::Task<typename QvsdkSelector<T>::Provider> QvsdkSelector<T>::Select(
    std::shared_ptr<QvsdkSelector> /*keepAlive*/, std::vector<Provider> providers, std::string placement, bool immediate,
    System::Threading::CancellationToken cancellationToken) {
  using System::Threading::Tasks::Delay;
  using System::Threading::Tasks::Yield;
  using Support = QvsdkSelectorSupport;

  // 1.
  if (providers.empty()) {
    Log::Info(logPreamble + " No providers found, returning null.");
    co_return nullptr;
  }
  // 2.
  Log::InfoFormat("{0} Selecting from {1} providers, {2}", logPreamble, static_cast<int>(providers.size()),
                  Support::TimeSinceStartup());
  // 3.
  Provider nonCrossPromo;
  Provider crossPromo;
  for (const Provider& provider : providers) {
    if (!provider) continue;
    const bool isCrossPromo = static_cast<bool>(std::dynamic_pointer_cast<ICrossPromoProvider>(provider));
    if (isCrossPromo && !crossPromo) crossPromo = provider;
    if (!isCrossPromo && !nonCrossPromo) nonCrossPromo = provider;
  }
  // 4. and 5.
  if (!nonCrossPromo) {
    Log::Warning(logPreamble + " No mediation provider found for result " + ResultName());
    co_return co_await AdvertisementsExtensions::PrepareAsync<T>(crossPromo, placement, cancellationToken);
  }
  if (!crossPromo) {
    Log::Warning(logPreamble + " No cross promo provider found for result " + ResultName());
    co_return co_await AdvertisementsExtensions::PrepareAsync<T>(nonCrossPromo, placement, cancellationToken);
  }
  // 7. The mediation provider alone first.
  if (adUnitConfig->cpAdInterval == -1) {
    const int attempts = adUnitConfig->retryCount;
    for (int attempt = 0; attempt < attempts; ++attempt) {
      if (co_await PrepareOrTimeout(nonCrossPromo, placement, MediationTimeout(), cancellationToken)) {
        co_return nonCrossPromo;
      }
    }
    Log::InfoFormat("{0} Cross-Promo interval is set to -1, but we failed to prepare non-crosspromo after {1} retries. ",
                    logPreamble, attempts);
  }
  // 8. Order and flags of this selection.
  const QvsdkSelectorAdUnitConfig& settings = *adUnitConfig;
  const bool crossPromoMaxImpressionsNotReached =
      settings.crossPromoMaxNumber < 1 || crossPromoAdCounter < settings.crossPromoMaxNumber;
  const bool crossPromoNoFillOnly = settings.cpAdInterval == 0;
  const bool crossPromoFirst = settings.cpAdInterval != 0 && nonCrossPromoAdCounter >= settings.cpAdInterval &&
                               (settings.crossPromoPossibleFirst || firstNonCpFired) && crossPromoMaxImpressionsNotReached;
  const Provider selectedProvider = crossPromoFirst ? crossPromo : nonCrossPromo;
  const Provider fallbackProvider = crossPromoFirst ? nonCrossPromo : crossPromo;

  // 9. Loading runs during the wait below.
  try {
    selectedProvider->Prepare(placement);
  } catch (...) {
    Log::Info(logPreamble + " Provider prepare task faulted: " + Support::CurrentMessage() + " stack: ");
  }

  // 10. Remote values still being fetched.
  const double waitStartTime = ::Engine::Time::RealtimeSinceStartupAsDouble();
  const double waitLimit =
      Support::Milliseconds(configNode->firebaseConfigWaitTimeoutMs, QvsdkSelectorConfigNode::DefaultFirebaseConfigWaitTimeoutMs,
                            "firebaseConfigWaitTimeoutMs", logPreamble) /
      1000.0;
  while (!cancellationToken.IsCancellationRequested() && importer->IsWaitingForFirebaseConfig() &&
         ::Engine::Time::RealtimeSinceStartupAsDouble() - waitStartTime < waitLimit) {
    co_await Yield();
  }

  // 11. Revenue floor.
  const double expectedCpm = selectedProvider->ExpectedRevenue() * 1000.0;
  const double revenueThreshold = adUnitConfig->revenueThreshold;
  if (revenueThreshold > 0) {
    Log::InfoFormat("{0} Ad expected revenue (cpm) is {1}, compared to set revenue threshold {2}.", logPreamble, expectedCpm,
                    revenueThreshold);
    if (selectedProvider == nonCrossPromo && expectedCpm < revenueThreshold) {
      Log::Info(logPreamble + " Ad expected revenue (cpm) is below revenue threshold for " + NameOf(selectedProvider) +
                ", it will now fallback to another provider.");
      if (co_await PrepareOrTimeout(fallbackProvider, placement, MediationTimeout(), cancellationToken)) {
        if (fallbackProvider == crossPromo) Tag(fallbackProvider, Support::EcpmFill);
        co_return fallbackProvider;
      }
    }
  }

  // 12. Why cross-promotion gets its turn.
  if (adUnitConfig->crossPromoPossibleFirst && !firstNonCpFired && selectedProvider == crossPromo) {
    Tag(crossPromo, Support::PreFill);
  } else if (firstNonCpFired && crossPromoNoFillOnly && fallbackProvider == crossPromo) {
    Tag(crossPromo, Support::NoFill);
  } else {
    Tag(crossPromo, Support::InternalFill);
  }

  // 13. An answer from what is ready now.
  if (immediate) {
    if (selectedProvider->IsReady()) co_return selectedProvider;
    if (fallbackProvider->IsReady()) {
      Log::Info(logPreamble + " Immediate call is true, and fallback provider is ready, returning fallback provider: " +
                Support::TimeSinceStartup());
      co_return fallbackProvider;
    }
    Log::Info(logPreamble + " Immediate call is true, but fallback provider is not ready, proceeding with normal procedure: " +
              Support::TimeSinceStartup());
  }

  // 14. Cycles.
  for (int cycle = 1; cycle <= adUnitConfig->retryCount; ++cycle) {
    if (cancellationToken.IsCancellationRequested()) {
      Log::Info(logPreamble + " Cancellation requested, returning null " + Support::TimeSinceStartup());
      co_return nullptr;
    }
    Log::InfoFormat("{0} starting cycle {1} of {2} preferred provider is {3} {4} immediate={5}", logPreamble, cycle,
                    adUnitConfig->retryCount, NameOf(selectedProvider), Support::TimeSinceStartup(), immediate);
    if (co_await PrepareOrTimeout(selectedProvider, placement, MediationTimeout(), cancellationToken)) {
      const auto cap = std::dynamic_pointer_cast<IPlacementCap>(selectedProvider);
      if (cap && cap->IsCapped(placement)) {
        Log::Info(logPreamble + " Mediation cap reached for " + NameOf(selectedProvider) + ", trying callback");
        if (co_await PrepareOrTimeout(fallbackProvider, placement, MediationTimeout(), cancellationToken)) {
          co_return fallbackProvider;
        }
      }
      co_return selectedProvider;
    }
    Log::Info(logPreamble + " Selected provider was not ready, " + Support::TimeSinceStartup() + ", trying fallback provider");
    const bool possibleFirst = adUnitConfig->crossPromoPossibleFirst;
    if ((crossPromoMaxImpressionsNotReached && (possibleFirst || firstNonCpFired)) || fallbackProvider == nonCrossPromo) {
      Log::InfoFormat(
          "{0} conditions crossPromoMaxImpressionsNotReached={1} crossPromoPossibleFirst={2} firstNonCpFired={3} "
          "fallbackProvider == nonCrossPromo {4}",
          logPreamble, crossPromoMaxImpressionsNotReached, possibleFirst, firstNonCpFired, fallbackProvider == nonCrossPromo);
      if (co_await PrepareOrTimeout(fallbackProvider, placement, MediationTimeout(), cancellationToken)) {
        Log::InfoFormat("{0} Selector returns fallback provider {1}, fallback provider ready: {2}.", logPreamble,
                        Support::TimeSinceStartup(), fallbackProvider->IsReady());
        co_return fallbackProvider;
      }
    }
    // A cancellation during the pause ends the selection with the cancellation.
    const int pause = Support::Milliseconds(configNode->waitBeforeRetry, QvsdkSelectorConfigNode::DefaultWaitBeforeRetry,
                                            "waitBeforeRetry", logPreamble);
    co_await Delay(std::chrono::milliseconds(pause), cancellationToken);
  }
  // 15.
  Log::InfoFormat("{0} Selector failed to find a provider after {1} retries, {2}", logPreamble, adUnitConfig->retryCount,
                  Support::TimeSinceStartup());
  co_return nullptr;
}

template <class T>
System::Threading::Tasks::Task<bool> QvsdkSelector<T>::PrepareOrTimeout(Provider provider, std::string placement, int ms,
                                                                        System::Threading::CancellationToken cancellationToken) {
  using namespace System::Threading;
  using namespace System::Threading::Tasks;
  using Support = QvsdkSelectorSupport;
  // Keeps the selector alive while a caller outside a selection waits.
  const std::shared_ptr<QvsdkSelector> keepAlive = this->weak_from_this().lock();
  if (cancellationToken.IsCancellationRequested()) {
    Log::Info(logPreamble + " Cancellation requested");
    co_return false;
  }
  if (!provider) co_return false;
  try {
    // The delay has a source of its own, so that it ends once the preparation is done.
    CancellationTokenSource delaySource = CancellationTokenSource::CreateLinkedTokenSource({cancellationToken});
    Task<void> delay = Delay(std::chrono::milliseconds(ms < 0 ? 0 : ms), delaySource.Token());
    Task<Provider> preparation = AdvertisementsExtensions::PrepareAsync<T>(provider, placement, cancellationToken);
    const std::size_t first = co_await WhenAny(preparation, delay);
    delaySource.Cancel();
    if (first == 0 && preparation.IsFaulted()) {
      Log::Info(logPreamble + " Provider prepare task faulted: " + Support::MessageOf(preparation.Exception()) + " stack: ");
      co_return false;
    }
    if (first == 0) co_return provider->IsReady();
    Log::InfoFormat("{0} PrepareOrTimeout: Timeout occured after {1} ms for {2} isReady={3}, provider task {4} ", logPreamble,
                    adUnitConfig->mediationTimeout, NameOf(provider), provider->IsReady(),
                    Support::StatusName(preparation.Status()));
    // The preparation runs on by itself.
    preparation.Forget();
    co_return false;
  } catch (...) {
    Log::Error(logPreamble + " Exception in PrepareOrTimeout: " + Support::CurrentMessage() + ". " + Support::TimeSinceStartup() +
               ", StackTrace: ");
  }
  co_return false;
}

template <class T>
void QvsdkSelector<T>::OnFinished(std::shared_ptr<T> result) {
  const bool wasSuccess = result && result->WasSuccess();
  Log::InfoFormat("{0} Selector got Finished signal, result was success: {1}, {2}", logPreamble, wasSuccess,
                  QvsdkSelectorSupport::TimeSinceStartup());
  // A missing result counts as an unsuccessful one.
  if (!wasSuccess) return;
  const System::Type* providerType = result->ProviderType();
  if (providerType && Utility::ReflectionUtility::InheritsOrImplements(*providerType, System::Type::Of<ICrossPromoProvider>())) {
    ++crossPromoAdCounter;
    Log::InfoFormat("{0}  Selector discovered successful Cross-Promo impression (total of {1})", logPreamble,
                    crossPromoAdCounter);
    nonCrossPromoAdCounter = 0;
    return;
  }
  ++nonCrossPromoAdCounter;
  if (!firstNonCpFired) {
    Log::InfoFormat("{0} Selector discovered first successful non-Cross-Promo impression (nr {1})", logPreamble,
                    nonCrossPromoAdCounter);
  }
  firstNonCpFired = true;
}

}  // namespace Velmarin::Advertisements::Selectors
