#pragma once
// One remote creative file the prefetch knows: the ads waiting for it and, once
// downloaded, its local path.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Model/AdData.h"

namespace Velmarin::CrossPromo {

class AssetRequest : public virtual System::Object {
 public:
  std::string remoteUrl;
  // Empty until the download succeeded.
  std::string localUrl;
  // A video (image, icon) file; false for a host page. Set by the first request.
  bool isContent = false;
  // The download has been started.
  bool isBeingDownloaded = false;
  // Ads waiting for the file, in request order (an ad may be listed more than once).
  std::vector<std::shared_ptr<AdData>> elements;
};

}  // namespace Velmarin::CrossPromo
