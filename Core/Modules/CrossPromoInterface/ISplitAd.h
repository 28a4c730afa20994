#pragma once
// An ad page that promotes two apps at once: clicks and impressions per app, with the
// tracking addresses the page reported.

#include <string>
#include <vector>

#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo {

class ISplitAd : public virtual System::Object {
 public:
  ~ISplitAd() override = default;
  virtual void Click(const std::string& appId, const std::vector<std::string>& clickEndpoints) = 0;
  virtual void Impress(const std::string& appId, const std::vector<std::string>& impressionEndpoints) = 0;
};

}  // namespace Velmarin::CrossPromo
