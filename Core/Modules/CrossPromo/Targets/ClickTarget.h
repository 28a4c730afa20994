#pragma once
// The click targets of the network. The service runs them from the highest priority down;
// the first that answers true ends the click.
//
// - `ClickTarget` (0): sends the click pings unless the ad was already clicked; always true.
// - `ClickTargetWeb` (99): opens the ad's web address, then as the base.
// - `ClickTargetAndroid` (100, Android/ClickTargetAndroid.h): opens the store address, the
//   installed app or the store page; false when that fails.
//
// Click pings are single GETs over the engine's web requests, not waited for and not retried.
// Addresses handed to the device (`OpenUrl`) come from the server: only http, https and the
// Android store schemes are opened, anything else is refused with a warning.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/CrossPromo/Targets/IClickTarget.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::CrossPromo {

class ClickTarget : public virtual IClickTarget {
 public:
  ClickTarget() = default;
  ~ClickTarget() override = default;

  std::int32_t Priority() const override { return 0; }
  void Initialize() final {}
  void Deinitialize() final {}
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteClick(AdUnit adUnit,
                                                                  std::shared_ptr<IAdInfo> adInfo) override;
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteClick(AdUnit adUnit, std::shared_ptr<IAdInfo> adInfo,
                                                                  std::string appId,
                                                                  std::vector<std::string> trackingEndpoints) override;

  // Raised by the split click with the clicked ad's snapshot.
  static System::Event<std::shared_ptr<IAdInfo>>& Click();

  // One GET per address, in order; each completion is logged.
  static void SendClickEvent(const std::vector<std::string>& trackingEndpoints);
  // Click pings sent whose end has not been delivered yet.
  static std::size_t PingsInFlight();

  // Whether an address from the server may be handed to the device: http, https, market,
  // amzn and samsungapps addresses with something after the scheme.
  static bool IsOpenableUrl(std::string_view url);
  // Opens an openable address with the engine; refuses (Warning) and answers false otherwise.
  static bool OpenUrl(const std::string& url);
};

class ClickTargetWeb : public ClickTarget {
 public:
  std::int32_t Priority() const override { return 99; }
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteClick(AdUnit adUnit,
                                                                  std::shared_ptr<IAdInfo> adInfo) override;
  using ClickTarget::ExecuteClick;
};

}  // namespace Velmarin::CrossPromo
