/*
 * Two stateless switches over plain integers: one looks up the English text of a status number,
 * the other translates a downloader's number into this class's numbering. They chain safely, since
 * each value the translation can return has a text in the lookup.
 */
#include "Core/Modules/Assets/Requests/AssetsRequestStatusCode.h"

#include "Core/Modules/Foundation/Web/FileDownloaderStatusCode.h"

namespace Velmarin::Assets {

// The views point at string literals, so they stay valid for the whole run and callers may keep
// them without copying.
std::optional<std::string_view> AssetsRequestStatusCode::GetMessage(std::int32_t code) {
  switch (code) {
    case Success:
      return "Loading the resource has loaded successfully.";
    case UnknownError:
      return "Unknown assets request error.";
    case ResourceSaveFailed:
      return "Unknown error while saving the resource on disk.";
    case NoSpaceOnDisk:
      return "Not enough space on disk to save the resource.";
    case ResourceLoadFailed:
      return "Unknown error while loading the resource to memory.";
    case BadWebRequest:
      return "Invalid web request. Check settings of the resource variant in the config.";
    case WebRequestCanceled:
      return "Web request has been cancelled.";
    case AlreadyDownloading:
      return "Already downloading the assets resource by another request.";
    case ClientClosedRequest:
      return "Client closed the request.";
    case ServerError:
      return "Unknown server error.";
    default:
      // A number without a case, such as 404, gives an empty optional, so check it before
      // dereferencing; a new constant needs its own case above.
      return std::nullopt;
  }
}

// ResourceLoadFailed, AlreadyDownloading and ClientClosedRequest never come out of here, as no
// download status maps to them.
std::int32_t AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(std::int32_t code) {
  using Web::FileDownloaderStatusCode;
  switch (code) {
    // Qualified labels are the downloader's constants; the unqualified names returned are this
    // class's own.
    case FileDownloaderStatusCode::Success:
      return Success;
    case FileDownloaderStatusCode::UnknownError:
      return UnknownError;
    case FileDownloaderStatusCode::NoSpaceOnDisk:
      return NoSpaceOnDisk;
    case FileDownloaderStatusCode::BadWebRequest:
      return BadWebRequest;
    case FileDownloaderStatusCode::WebRequestCanceled:
      return WebRequestCanceled;
    case FileDownloaderStatusCode::ServerError:
      return ServerError;
    case FileDownloaderStatusCode::FileSaveFailed:
    // Both outcomes share one result, so the caller can no longer tell an existing destination
    // from a failed write.
    case FileDownloaderStatusCode::FileAlreadyExist:
      return ResourceSaveFailed;
    // A downloader code added later lands here silently until it gets a case.
    default:
      return UnknownError;
  }
}

}  // namespace Velmarin::Assets
