/*
 * Registers the node and part types of the configuration tests under the names by which error
 * messages, node keys and core_InstanceType refer to them. A renamed entry breaks the expectations
 * that spell out its name.
 */
#include "tests/Core/Config/ConfigTestTypes.h"

namespace Velmarin::Testing {

void RegisterConfigTestTypes(System::TypeRegistrar& r) {
  using Velmarin::Config::ConfigNode;
  using Velmarin::Config::JsonConfigNode;
  r.Class<Item>("Velmarin.Tests.Item");
  r.Class<SampleNode>("Velmarin.Tests.SampleNode").Base<JsonConfigNode>();
  r.Class<FrozenNode>("Velmarin.Tests.FrozenNode").Base<JsonConfigNode>();
  r.Class<OtherNode>("Velmarin.Tests.OtherNode").Base<JsonConfigNode>();
  // Marked abstract; the tests that read a part into BrokenNode expect
  // System.MissingMethodException.
  r.Class<AbstractPart>("Velmarin.Tests.AbstractPart").Abstract();
  r.Class<BrokenNode>("Velmarin.Tests.BrokenNode").Base<JsonConfigNode>();
  r.Class<AssetNode>("Velmarin.Tests.AssetNode").Base<ConfigNode>();
  r.Class<WatchingNode>("Velmarin.Tests.WatchingNode")
      .Base<JsonConfigNode>()
      .Implements<Velmarin::Config::IContainerUpdateWatcher, Velmarin::Config::IPropertyTreeUpdateWatcher>();
}

}  // namespace Velmarin::Testing
