#pragma once
// Progress of a WebClient download.

#include <cstdint>
#include <memory>

#include "Platform/Runtime/Object.h"

namespace System::Net {

struct DownloadProgressChangedEventArgs {
  // 0 to 100; 0 while the length is unknown, 100 for an empty body.
  std::int32_t ProgressPercentage = 0;
  std::int64_t BytesReceived = 0;
  // -1 when the server did not announce it.
  std::int64_t TotalBytesToReceive = -1;
  // The token given to the download.
  std::shared_ptr<System::Object> UserState;
};

}  // namespace System::Net
