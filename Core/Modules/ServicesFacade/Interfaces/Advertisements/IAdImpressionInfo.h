#pragma once
// One paid impression as the mediation reports it.

#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class IAdImpressionInfo : public virtual System::Object {
 public:
  ~IAdImpressionInfo() override = default;

  virtual std::string Mediation() const = 0;
  virtual std::string AdNetwork() const = 0;
  virtual std::string AdFormat() const = 0;
  virtual std::string AdUnitId() const = 0;
  virtual std::string Placement() const = 0;
  // The revenue of this one impression.
  virtual double Revenue() const = 0;
};

}  // namespace Velmarin::Advertisements
