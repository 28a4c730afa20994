#pragma once
// One creative of an ad: its host page (key "Html") and its video, image or icon file (key
// "video"). Both keys are always present, null assets included.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Core/Modules/CrossPromoInterface/Asset.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"

namespace Velmarin::CrossPromo {

class Content : public virtual System::Object {
 public:
  static constexpr std::string_view HtmlAssetKey = "Html";
  static constexpr std::string_view VideoAssetKey = "video";

  Content() : Content(nullptr, nullptr) {}
  Content(std::shared_ptr<Asset> htmlAsset, std::shared_ptr<Asset> videoAsset) {
    Assets.Add(std::string(HtmlAssetKey), std::move(htmlAsset));
    Assets.Add(std::string(VideoAssetKey), std::move(videoAsset));
  }

  OrderedMap<std::shared_ptr<Asset>> Assets;

  std::shared_ptr<Asset> HtmlAsset() const { return Find(HtmlAssetKey); }
  std::shared_ptr<Asset> VideoAsset() const { return Find(VideoAssetKey); }

  bool IsSplitAd() const {
    const auto html = HtmlAsset();
    return html && html->AssetInfo && html->AssetInfo->isSplitScreen;
  }

  // A split page with an address needs no video; otherwise the video needs an address and
  // a host page, when there is one, needs one too.
  bool IsValid() const {
    if (Assets.empty()) return false;
    const auto html = HtmlAsset();
    if (html && !IsNullOrEmpty(html->RemoteUri) && IsSplitAd()) return true;
    const auto video = VideoAsset();
    if (!video || IsNullOrEmpty(video->RemoteUri)) return false;
    if (html && IsNullOrEmpty(html->RemoteUri)) return false;
    return true;
  }

  // Each key with its asset's remote address (none for a null asset).
  OrderedMap<std::optional<std::string>> RemoteAssets() const {
    OrderedMap<std::optional<std::string>> remote;
    for (const auto& [key, asset] : Assets) remote.Add(key, asset ? asset->RemoteUri : std::nullopt);
    return remote;
  }

  static void VisitFields(System::FieldList<Content>& f) { f.Public("Assets", &Content::Assets); }

 private:
  std::shared_ptr<Asset> Find(std::string_view key) const {
    const auto* found = Assets.Find(key);
    return found ? *found : nullptr;
  }
};

}  // namespace Velmarin::CrossPromo
