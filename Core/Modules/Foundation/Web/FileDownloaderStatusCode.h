#pragma once
// The status of a file download: HTTP-like numbers with a text each.
//
//   FileDownloaderStatusCode::GetMessage(FileDownloaderStatusCode::Timeout);  // "Request timed out."
//   FileDownloaderStatusCode::AnalyzeHttpStatusCode(503);                      // ServerError (500)

#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmarin::Web {

class FileDownloaderStatusCode {
 public:
  FileDownloaderStatusCode() = delete;

  static constexpr std::int32_t Success = 0;
  static constexpr std::int32_t UnknownError = 1;
  static constexpr std::int32_t Timeout = 2;
  static constexpr std::int32_t FileSaveFailed = 100;
  static constexpr std::int32_t NoSpaceOnDisk = 101;
  static constexpr std::int32_t FileAlreadyExist = 102;
  static constexpr std::int32_t BadWebRequest = 400;
  static constexpr std::int32_t WebRequestCanceled = 401;
  static constexpr std::int32_t ServerError = 500;

  // The text of a code; none for any other number.
  static std::optional<std::string_view> GetMessage(std::int32_t code);

  // An HTTP status as a download status: 200-299 Success, 500-599 ServerError, anything else
  // (no response at all included, which the client reports as 400) BadWebRequest.
  static std::int32_t AnalyzeHttpStatusCode(std::int32_t httpStatus);
};

}  // namespace Velmarin::Web
