#pragma once
// The tracking addresses of one shown ad. The server's address templates hold macros in
// braces ("{CAMPAIGN_ID}", "{DEVICE_MODEL}", ...); `ProcessUrls` replaces them with the
// device's and the ad's values and appends the ad's extra parameters ("&key=value", in the
// order they were first added). The raw lists are the AdData's own and are never changed.
//
// Every macro value and every parameter key and value is percent-escaped before it goes into
// an address: they come from the server, the device and the ad units, and a "&", "#" or
// blank in one of them would otherwise add parameters or cut the address.
//
// Platform builds derive from it and add macros in `BuildReplaceMap` (TrackingEventsAndroid).
// The ad's snapshot makes the first registered class deriving from this one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Modules/CrossPromo/Model/AdData.h"
#include "Core/Modules/CrossPromoInterface/ITrackingEvents.h"

namespace Velmarin::CrossPromo {

class TrackingEvents : public virtual ITrackingEvents {
 public:
  static constexpr std::string_view AssetIdParam = "af_ad_id";
  static constexpr std::string_view AssetUnitFormatParam = "af_ad";
  static constexpr std::string_view OsVersionKey = "{OS_VERSION}";

  // Macro -> value, replaced in this order; a value of none removes the macro.
  using ReplaceMap = std::vector<std::pair<std::string, std::optional<std::string>>>;

  explicit TrackingEvents(std::shared_ptr<AdData> adData);
  TrackingEvents(const std::optional<std::string>& assetId, const std::optional<std::string>& assetOriginalName);
  ~TrackingEvents() override = default;

  std::vector<std::string> ProcessUrls(const std::vector<std::string>& urls) override;
  // A new key is appended; an existing key keeps its place and takes the new value.
  void AddParameter(const std::string& key, const std::optional<std::string>& value) override;
  std::vector<std::string> Clicks() override;
  std::vector<std::string> Impressions() override;

  // The parameter suffix: "&key=value" per parameter; empty without parameters.
  std::string AdditionalAssetParams() const { return BuildAdditionalAssetParams(); }

  virtual ReplaceMap BuildReplaceMap();

  // The two-letter region code of the device region the locale provider holds (read from
  // the device locale at load time; the runtime's current region before that).
  static std::string DeviceRegion();

 protected:
  const std::shared_ptr<AdData>& Data() const { return adData_; }

 private:
  std::string ReplaceMapKeys(std::string url);
  std::string BuildAdditionalAssetParams() const;

  std::shared_ptr<AdData> adData_;
  std::shared_ptr<TextList> clickUrlsRaw_;
  std::shared_ptr<TextList> impressionUrlsRaw_;
  std::vector<std::pair<std::string, std::optional<std::string>>> additionalAssetParams_;
};

}  // namespace Velmarin::CrossPromo
