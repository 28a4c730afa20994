#pragma once
// The default selector's settings of one ad format (an entry of "QvsdkSelectorConfigNode"):
//
//   { "mediationTimeout": 15000, "retryCount": 3, "cpAdInterval": 0, "crossPromoMaxNumber": 0,
//     "crossPromoPossibleFirst": true, "revenueThreshold": 0.0 }
//
// - `mediationTimeout` (ms): the time limit of one preparation attempt of the selector.
// - `retryCount`: the number of selection cycles, and of the mediation-only attempts of the
//   -1 mode.
// - `cpAdInterval`: successful mediation impressions that must pass before cross-promotion
//   may go first; 0: cross-promotion never goes first (it is only the fallback); below 0: no
//   count is needed, and -1 in addition tries the mediation provider alone first.
// - `crossPromoMaxNumber`: the cap on successful cross-promotion impressions; 0 or less: none.
// - `crossPromoPossibleFirst`: cross-promotion may go first before the first successful
//   mediation impression of the run.
// - `revenueThreshold`: the floor on the mediation ad's expected eCPM (expected revenue times
//   1000); 0 or less: no floor.
//
// One object per format is shared: the node's entry, which every selector of that format
// uses and the remote settings write into (main thread).

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements::Selectors {

class QvsdkSelectorAdUnitConfig : public virtual System::Object {
 public:
  static constexpr int DefaultMediationTimeout = 15000;
  static constexpr int DefaultRetryCount = 3;

  QvsdkSelectorAdUnitConfig() = default;
  ~QvsdkSelectorAdUnitConfig() override = default;

  int mediationTimeout = DefaultMediationTimeout;
  int retryCount = DefaultRetryCount;
  int cpAdInterval = 0;
  int crossPromoMaxNumber = 0;
  bool crossPromoPossibleFirst = true;
  double revenueThreshold = 0.0;

  static void VisitFields(System::FieldList<QvsdkSelectorAdUnitConfig>& f) {
    f.Public("mediationTimeout", &QvsdkSelectorAdUnitConfig::mediationTimeout);
    f.Public("retryCount", &QvsdkSelectorAdUnitConfig::retryCount);
    f.Public("cpAdInterval", &QvsdkSelectorAdUnitConfig::cpAdInterval);
    f.Public("crossPromoMaxNumber", &QvsdkSelectorAdUnitConfig::crossPromoMaxNumber);
    f.Public("crossPromoPossibleFirst", &QvsdkSelectorAdUnitConfig::crossPromoPossibleFirst);
    f.Public("revenueThreshold", &QvsdkSelectorAdUnitConfig::revenueThreshold);
  }
};

}  // namespace Velmarin::Advertisements::Selectors
