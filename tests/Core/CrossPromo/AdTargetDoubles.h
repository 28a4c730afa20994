#pragma once
// Click and impression targets for the tests of the ad classes: they record what reaches them,
// with the highest priority so that they run before the system's own targets. An impression is
// taken at once; a click waits until the test answers it (`AnswerClicks`).

#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/CrossPromo/Targets/IClickTarget.h"
#include "Core/Modules/CrossPromo/WaterfallSource/IWaterfallsSource.h"
#include "Core/Modules/CrossPromo/Targets/IImpressionTarget.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace Velmarin::Tests::CrossPromo {

struct TargetLog {
  static inline std::vector<std::pair<Velmarin::CrossPromo::AdUnit, std::string>> impressions;
  static inline std::vector<std::pair<Velmarin::CrossPromo::AdUnit, std::string>> clicks;
  static inline std::vector<System::Threading::Tasks::TaskCompletionSource<bool>> pendingClicks;
  // Split impressions: the app's bundle id with the page's tracking addresses.
  static inline std::vector<std::pair<std::string, std::vector<std::string>>> splitImpressions;
  static void Clear() {
    impressions.clear();
    splitImpressions.clear();
    clicks.clear();
    pendingClicks.clear();
  }
  // Ends every click still waiting with `handled` (or with an error when `fail`).
  static void AnswerClicks(bool handled, bool fail = false) {
    auto pending = std::move(pendingClicks);
    pendingClicks.clear();
    for (auto& click : pending) {
      if (fail)
        click.TrySetException(std::make_exception_ptr(System::InvalidOperationException("store down")));
      else
        click.TrySetResult(handled);
    }
  }
};

class RecordingImpressionTarget : public virtual Velmarin::CrossPromo::IImpressionTarget {
 public:
  std::int32_t Priority() const override { return 100000; }
  void Initialize() override {}
  void Deinitialize() override {}
  System::Threading::Tasks::Task<bool> ExecuteImpression(Velmarin::CrossPromo::AdUnit unit,
                                                         std::shared_ptr<Velmarin::CrossPromo::IAdInfo> info) override {
    TargetLog::impressions.emplace_back(unit, info->PromotedAppId().value_or(""));
    return System::Threading::Tasks::FromResult(true);
  }
  System::Threading::Tasks::Task<bool> ExecuteImpression(std::shared_ptr<Velmarin::CrossPromo::IAdInfo> info,
                                                         std::vector<std::string> endpoints) override {
    TargetLog::splitImpressions.emplace_back(info->BundleId().value_or(""), std::move(endpoints));
    return System::Threading::Tasks::FromResult(true);
  }
};

class RecordingClickTarget : public virtual Velmarin::CrossPromo::IClickTarget {
 public:
  std::int32_t Priority() const override { return 100000; }
  void Initialize() override {}
  void Deinitialize() override {}
  System::Threading::Tasks::Task<bool> ExecuteClick(Velmarin::CrossPromo::AdUnit unit,
                                                    std::shared_ptr<Velmarin::CrossPromo::IAdInfo> info) override {
    TargetLog::clicks.emplace_back(unit, info->PromotedAppId().value_or(""));
    TargetLog::pendingClicks.emplace_back();
    return TargetLog::pendingClicks.back().GetTask();
  }
  System::Threading::Tasks::Task<bool> ExecuteClick(Velmarin::CrossPromo::AdUnit,
                                                    std::shared_ptr<Velmarin::CrossPromo::IAdInfo>, std::string,
                                                    std::vector<std::string>) override {
    return System::Threading::Tasks::FromResult(false);
  }
};

// A waterfall source that asks for nothing: the tests fill the queues themselves.
class SilentSource : public virtual Velmarin::CrossPromo::IWaterfallsSource {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize(GetAdController) override {}
  void PrepareQueueByName(const std::string&, bool) override {}
  void Deinitialize() override {}
};

// The test module of the ad-class tests; one name for every fixture, as the types are the same.
inline constexpr const char* AdClassTestModule = "Velmarin.Tests.CrossPromo.AdClasses";

inline void RegisterTargetDoubles(System::TypeRegistrar& r) {
  r.Class<SilentSource>("Velmarin.Tests.CrossPromo.SilentSource").Implements<Velmarin::CrossPromo::IWaterfallsSource>();
  r.Class<RecordingImpressionTarget>("Velmarin.Tests.CrossPromo.RecordingImpressionTarget")
      .Implements<Velmarin::CrossPromo::IImpressionTarget>();
  r.Class<RecordingClickTarget>("Velmarin.Tests.CrossPromo.RecordingClickTarget")
      .Implements<Velmarin::CrossPromo::IClickTarget>();
}

}  // namespace Velmarin::Tests::CrossPromo
