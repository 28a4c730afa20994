#pragma once
// One file of a creative: where to download it from, where it lies once downloaded (set by
// the creative prefetch; empty until then) and the server's description of it (none for the
// banner container page the waterfall source inserts).

#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/CrossPromoInterface/AssetInfo.h"

namespace Velmarin::CrossPromo {

class Asset : public virtual System::Object {
 public:
  Asset() = default;
  explicit Asset(std::optional<std::string> remoteUri, std::shared_ptr<CrossPromo::AssetInfo> info = nullptr)
      : RemoteUri(std::move(remoteUri)), AssetInfo(std::move(info)) {}

  std::optional<std::string> LocalUri;
  std::optional<std::string> RemoteUri;
  std::shared_ptr<CrossPromo::AssetInfo> AssetInfo;

  static void VisitFields(System::FieldList<Asset>& f) {
    f.Public("LocalUri", &Asset::LocalUri);
    f.Public("RemoteUri", &Asset::RemoteUri);
    f.Public("AssetInfo", &Asset::AssetInfo);
  }
};

// Null or of length 0.
inline bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace Velmarin::CrossPromo
