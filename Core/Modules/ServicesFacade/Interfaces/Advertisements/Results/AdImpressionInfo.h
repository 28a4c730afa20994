#pragma once
// One paid impression. The constructor takes the values in the order the mediation hands
// them over (mediation, placement, revenue, network, format, unit), not in property order.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdImpressionInfo.h"

namespace Velmarin::Advertisements {

class AdImpressionInfo : public virtual IAdImpressionInfo {
 public:
  AdImpressionInfo(std::string mediation, std::string placement, double revenue, std::string adNetwork,
                   std::string adFormat, std::string adUnitId)
      : mediation_(std::move(mediation)),
        adNetwork_(std::move(adNetwork)),
        adFormat_(std::move(adFormat)),
        adUnitId_(std::move(adUnitId)),
        placement_(std::move(placement)),
        revenue_(revenue) {}
  ~AdImpressionInfo() override = default;

  std::string Mediation() const override { return mediation_; }
  std::string AdNetwork() const override { return adNetwork_; }
  std::string AdFormat() const override { return adFormat_; }
  std::string AdUnitId() const override { return adUnitId_; }
  std::string Placement() const override { return placement_; }
  double Revenue() const override { return revenue_; }

 private:
  std::string mediation_;
  std::string adNetwork_;
  std::string adFormat_;
  std::string adUnitId_;
  std::string placement_;
  double revenue_;
};

}  // namespace Velmarin::Advertisements
