#pragma once
// The remote values of one ad format written into its selector settings (the importer's
// `GetConfiguration`, QvsdkFirebaseConfigurationImporter.h). Keys per format: QvsdkAdFormat.h.
//
// 1. Possible-first (interstitial and rewarded only): when its key is present,
//    `crossPromoPossibleFirst` = the value in upper case equals "TRUE" ("true", "True" and
//    "TRUE" set it; any other text clears it).
// 2. Max number: integer look-up of the two max-number keys into `crossPromoMaxNumber`.
// 3. Interval: integer look-up of the two interval keys into `cpAdInterval`, logged
//    "[{0}] CrossPromoAdInterval set from firebase for {1} {2}.".
// 4. Revenue threshold: when its key is present and its value is a finite number,
//    `revenueThreshold` = that number.
//
// Integer look-up of a pair: the first key's value when that key is present, else the
// second's; nothing changes when neither is present. A taken value that is empty, or that
// is not a whole number in the 32-bit range, changes nothing (the second key is not
// consulted then). Numbers are read with the invariant culture ("0.5" is one half on every
// device). A present value that is not a number is logged as an error; an empty one is
// taken as not set. Negative values keep their meaning: a negative interval is the
// "cross-promotion may always go first" mode (-1 with mediation-only attempts), a negative
// cap or floor means none.

#include <string_view>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkAdFormat.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorAdUnitConfig.h"

namespace Velmarin::Advertisements::Selectors {

class QvsdkRemoteSettings {
 public:
  using RemoteValues = OrderedMap<std::string>;

  QvsdkRemoteSettings() = delete;

  // `importerName` and `resultName` name the importer class and the result contract in the
  // log lines.
  static void Apply(const QvsdkAdFormat& format, QvsdkSelectorAdUnitConfig& config, const RemoteValues& remoteConfig,
                    std::string_view importerName, std::string_view resultName);

  // The integer look-up of a pair of keys; true when `value` was set.
  static bool LookUpInteger(const RemoteValues& remoteConfig, std::string_view firstKey, std::string_view secondKey,
                            int& value, std::string_view importerName);
};

}  // namespace Velmarin::Advertisements::Selectors
