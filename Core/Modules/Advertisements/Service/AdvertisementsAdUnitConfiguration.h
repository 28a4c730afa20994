#pragma once
// One ad unit's entry in the advertisements configuration ("adUnitConfigs" of the node
// "AdvertisementsConfigNode"):
//
//   { "adUnitName": "Rewarded", "adUnitResultType": "IRewardedAdResult",
//     "selectorType": "Velmarin.Advertisements.Selectors.FirstReadySelector`1", "autoPrepare": true }
//
// - `adUnitName`: the unit's display name.
// - `adUnitResultType`: the short name of the unit's result contract; the entry is found by it.
// - `selectorType`: the full name of the selector's generic class with its arity suffix.
// - `autoPrepare`: prepare at start, again after each show, and retry after failures.

#include <string>
#include <string_view>

#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Advertisements {

class AdvertisementsAdUnitConfiguration {
 public:
  static constexpr std::string_view DefaultSelectorType = "Velmarin.Advertisements.Selectors.QvsdkSelector`1";

  std::string adUnitName;
  std::string adUnitResultType;
  std::string selectorType{DefaultSelectorType};
  bool autoPrepare = true;

  static void VisitFields(System::FieldList<AdvertisementsAdUnitConfiguration>& f) {
    f.Public("adUnitName", &AdvertisementsAdUnitConfiguration::adUnitName);
    f.Public("adUnitResultType", &AdvertisementsAdUnitConfiguration::adUnitResultType);
    f.Public("selectorType", &AdvertisementsAdUnitConfiguration::selectorType);
    f.Public("autoPrepare", &AdvertisementsAdUnitConfiguration::autoPrepare);
  }
};

}  // namespace Velmarin::Advertisements
