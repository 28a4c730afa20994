/*
 * Checks two-letter language and region codes against fixed lists and builds cultures and regions
 * from the accepted ones. Input is matched in any letter case, then stored in one spelling:
 * language in lower case, region in upper case. Unknown codes end in an exception, except when the
 * current region is derived from the process-wide culture, where a default takes over.
 */
#include "Platform/Runtime/Globalization/RegionInfo.h"

#include <algorithm>
#include <cctype>

namespace System::Globalization {

namespace {

// ISO 639-1 language codes.
constexpr std::string_view Languages =
    "aa ab ae af ak am an ar as av ay az ba be bg bh bi bm bn bo br bs ca ce ch co cr cs cu cv cy da de dv dz ee el en "
    "eo es et eu fa ff fi fj fo fr fy ga gd gl gn gu gv ha he hi ho hr ht hu hy hz ia id ie ig ii ik io is it iu ja jv "
    "ka kg ki kj kk kl km kn ko kr ks ku kv kw ky la lb lg li ln lo lt lu lv mg mh mi mk ml mn mr ms mt my na nb nd ne "
    "ng nl nn no nr nv ny oc oj om or os pa pi pl ps pt qu rm rn ro ru rw sa sc sd se sg si sk sl sm sn so sq sr ss st "
    "su sv sw ta te tg th ti tk tl tn to tr ts tt tw ty ug uk ur uz ve vi vo wa wo xh yi yo za zh zu";

// ISO 3166-1 alpha-2 region codes.
constexpr std::string_view Regions =
    "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT BV BW BY BZ CA "
    "CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR GA "
    "GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP "
    "KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS "
    "MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RS "
    "RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT TV TW "
    "TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM ZW";

bool InList(std::string_view list, std::string_view code) {
  if (code.size() != 2) return false;
  // Each entry is two letters and a space, so a step of 3 lands on entry starts. The joined
  // literals therefore need the space at the end of every line but the last; without it all later
  // codes would be missed.
  for (std::size_t i = 0; i + 1 < list.size(); i += 3) {
    if (list.substr(i, 2) == code) return true;
  }
  return false;
}

std::string Cased(std::string_view text, bool upper) {
  std::string result(text);
  for (char& c : result) {
    // std::toupper and std::tolower are undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
  }
  return result;
}

}  // namespace

bool IsKnownLanguage(std::string_view code) { return InList(Languages, Cased(code, false)); }
bool IsKnownRegion(std::string_view code) { return InList(Regions, Cased(code, true)); }

CultureInfo GetCultureInfo(std::string_view name) {
  // Must come before the split, since an empty language is not in the list and would throw.
  if (name.empty()) return CultureInfo::InvariantCulture();
  const std::size_t separator = name.find_first_of("-_");
  const std::string_view language = name.substr(0, separator);
  const std::string_view region = separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
  // The npos test tells "en", which is accepted without a region, from "en-", whose empty region
  // is refused. Everything after the first separator counts as the region, so a three-part name
  // such as "zh-Hans-CN" is refused too.
  const bool known = IsKnownLanguage(language) && (separator == std::string_view::npos || IsKnownRegion(region));
  if (!known) {
    throw CultureNotFoundException("Culture is not supported. (Parameter 'name')\n" + std::string(name) +
                                   " is an invalid culture identifier.");
  }
  // "EN_us" becomes "en-US", so different spellings of one culture compare equal by name.
  std::string normalised = Cased(language, false);
  if (separator != std::string_view::npos) normalised += "-" + Cased(region, true);
  return CultureInfo(std::move(normalised));
}

// Takes a bare region code in either case; a full culture name such as "en-US" throws because it
// is not two characters long.
RegionInfo::RegionInfo(std::string_view name) {
  if (!IsKnownRegion(name)) {
    throw ArgumentException("The region name " + std::string(name) +
                                " should not correspond to neutral culture; a specific culture name is required.",
                            "name");
  }
  name_ = Cased(name, true);
}

RegionInfo RegionInfo::CurrentRegion() {
  const std::string& culture = CultureInfo::CurrentCulture().Name();
  const std::size_t separator = culture.find_first_of("-_");
  // The current culture can be built from any string without validation, so its region is tested
  // before the constructor could throw. "fr-CA" gives CA; the invariant culture, a bare "tr" or an
  // unknown region falls through to US.
  if (separator != std::string::npos && IsKnownRegion(culture.substr(separator + 1))) {
    return RegionInfo(culture.substr(separator + 1));
  }
  return RegionInfo("US");
}

}  // namespace System::Globalization
