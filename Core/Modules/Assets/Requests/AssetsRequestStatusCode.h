#pragma once
// The outcome of an asset request: HTTP-like numbers with a text each, and the conversion
// of a file download's status (FileDownloaderStatusCode) into them.
//
//   AssetsRequestStatusCode::GetMessage(AssetsRequestStatusCode::AlreadyDownloading);
//   AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(FileDownloaderStatusCode::Timeout);  // 1

#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmarin::Assets {

enum class AssetRequestState : std::int32_t { Idle = 0, Downloading = 1, Loading = 2 };

class AssetsRequestStatusCode {
 public:
  AssetsRequestStatusCode() = delete;

  static constexpr std::int32_t Success = 0;
  static constexpr std::int32_t UnknownError = 1;
  static constexpr std::int32_t ResourceSaveFailed = 100;
  static constexpr std::int32_t NoSpaceOnDisk = 101;
  static constexpr std::int32_t ResourceLoadFailed = 200;
  static constexpr std::int32_t BadWebRequest = 400;
  static constexpr std::int32_t WebRequestCanceled = 401;
  static constexpr std::int32_t AlreadyDownloading = 402;
  static constexpr std::int32_t ClientClosedRequest = 499;
  static constexpr std::int32_t ServerError = 500;

  // The text of a code; none for any other number.
  static std::optional<std::string_view> GetMessage(std::int32_t code);

  // 0, 1, 101, 400, 401 and 500 stay; 100 and 102 (the file could not be saved, the
  // destination exists) become 100; 2 (time-out) and every other number become 1.
  static std::int32_t AnalyzeFileDownloaderStatusCode(std::int32_t fileDownloaderStatusCode);
};

}  // namespace Velmarin::Assets
