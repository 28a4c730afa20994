#pragma once
// The content of a cached file's ".meta" sidecar: the resource version the file was
// downloaded for, the download's Content-Type and the extension the data file carries.
// Written compact by the SDK's JSON serializer: {"fileVersion":2,"mimeType":"image/png",
// "fileExtension":".png"}.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::AssetBundleManagement {

class AssetMetadata : public System::Object {
 public:
  AssetMetadata() = default;
  AssetMetadata(std::uint32_t version, std::optional<std::string> mime, std::string extension)
      : fileVersion(version), mimeType(std::move(mime)), fileExtension(std::move(extension)) {}

  std::uint32_t fileVersion = 0;
  // The Content-Type header of the download; none when the server sent none.
  std::optional<std::string> mimeType;
  // With its leading dot (".png"), or empty. A sidecar holding null reads as empty.
  std::optional<std::string> fileExtension;

  std::string Extension() const { return fileExtension.value_or(std::string()); }

  static void VisitFields(System::FieldList<AssetMetadata>& f) {
    f.Public("fileVersion", &AssetMetadata::fileVersion);
    f.Public("mimeType", &AssetMetadata::mimeType);
    f.Public("fileExtension", &AssetMetadata::fileExtension);
  }
};

}  // namespace Velmarin::AssetBundleManagement
