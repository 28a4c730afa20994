#pragma once
// The server's description of one creative file (filled from the queue answer).

#include <optional>
#include <string>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo {

class AssetInfo : public virtual System::Object {
 public:
  // Format string of the file ("videoInterstitialFormat", ...).
  std::optional<std::string> adUnitFormat;
  // The server's id of the file; tracking parameter "af_ad_id".
  std::optional<std::string> assetId;
  // File name given by the server; tracking parameter "af_ad".
  std::optional<std::string> originalName;
  // Size as the server writes it (not interpreted).
  std::optional<std::string> size;
  // The host page shows two promoted apps side by side.
  bool isSplitScreen = false;

  static void VisitFields(System::FieldList<AssetInfo>& f) {
    f.Public("adUnitFormat", &AssetInfo::adUnitFormat);
    f.Public("assetId", &AssetInfo::assetId);
    f.Public("originalName", &AssetInfo::originalName);
    f.Public("size", &AssetInfo::size);
    f.Public("isSplitScreen", &AssetInfo::isSplitScreen);
  }
};

}  // namespace Velmarin::CrossPromo
