#pragma once
// The setting of the in-game ad-class tests: the core started on the virtual clock with the
// frame host only, then the cross-promotion types and the recording targets registered and
// the service started by hand over a list filter, with the given "CrossPromo" node (its
// waterfall source asks for nothing: the tests fill the queues themselves).

#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Time.h"
#include "tests/Core/CrossPromo/AdTargetDoubles.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {

class AdClassFixture : public CrossPromoFixture {
 protected:
  // `crossPromoNode` is the node's members after the waterfall source and the queue switch.
  void StartServiceForAdClasses(const std::string& crossPromoNode = "") {
    ::Engine::Time::UseVirtualClock(1.0 / 60.0);
    ::Engine::EngineTimers::Install();
    // The core runs the frame host only; the cross-promotion types come in afterwards.
    core_.UseRegistry(Testing::SdkModules({{Velmarin::Engine::ModuleName, &Velmarin::Engine::RegisterTypes}}));
    Testing::UseConfig(Testing::ConfigWithNodes(
        R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.SilentSource","prepareQueuesOnInit":false)" +
        (crossPromoNode.empty() ? std::string() : "," + crossPromoNode) + "}"));
    ASSERT_TRUE(Testing::StartCoreOrFail());
    core_.UseRegistry(Testing::SdkModules({{Velmarin::Engine::ModuleName, &Velmarin::Engine::RegisterTypes},
                                           {ModuleName, &RegisterTypes},
                                           {AdClassTestModule, &RegisterTargetDoubles}}));
    TargetLog::Clear();
    static_cast<ICoreServiceBase&>(*service_).Initialize();
    service_->SetAdFilter(std::make_shared<ListFilter>());
  }

  // Queues the apps for "default" on the unit's controller, one content each, whose creative
  // counts as downloaded to `file` (the prefetch has tests of its own).
  static void QueueApps(AdUnitControllerBase& controller, const std::vector<std::string>& apps, const std::string& file) {
    std::vector<WaterfallEntry> entries;
    for (const auto& app : apps) entries.push_back(Entry(app, "default", false, true));
    controller.SetWaterfallsData(entries);
    for (const auto& element : controller.FindQueue(std::string("default"))->Elements())
      element->CurrentContent()->VideoAsset()->LocalUri = file;
  }
};

}  // namespace Velmarin::Tests::CrossPromo
