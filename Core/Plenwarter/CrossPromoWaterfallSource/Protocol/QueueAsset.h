/*
 * Holds one listed file as plain data, its fields registered by name for the serializer. The queue
 * conversion picks files by adUnitFormat and ignores those whose format it does not ask for.
 */
#pragma once
// One file of a promoted app's creatives, as the queue answer lists it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class QueueAsset : public System::Object {
 public:
  std::optional<std::string> url;
  std::optional<std::string> adUnitFormat;
  std::optional<std::string> assetId;
  std::optional<std::string> originalName;
  std::optional<std::string> size;
  // Lets an interstitial or rewarded page become a creative without a video.
  bool isSplitScreen = false;

  static void VisitFields(System::FieldList<QueueAsset>& f) {
    f.Public("url", &QueueAsset::url);
    f.Public("adUnitFormat", &QueueAsset::adUnitFormat);
    f.Public("assetId", &QueueAsset::assetId);
    f.Public("originalName", &QueueAsset::originalName);
    f.Public("size", &QueueAsset::size);
    f.Public("isSplitScreen", &QueueAsset::isSplitScreen);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
