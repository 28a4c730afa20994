#pragma once
// A provider that can hide a shown ad without finishing it (banners).

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class IHideableAdProvider : public virtual System::Object {
 public:
  ~IHideableAdProvider() override = default;

  virtual void Hide() = 0;
};

}  // namespace Velmarin::Advertisements
