/*
 * Turns remote texts into typed settings of one ad format, written straight into the config object
 * passed in. Each setting is handled on its own: a missing key or a rejected number leaves its
 * field alone and the others still apply. Numbers go through InvariantNumber, the integer ones by
 * way of LookUpInteger.
 */
#include "Core/Plenwarter/QvsdkSelector/QvsdkRemoteSettings.h"

#include <cmath>
#include <string>

#include "Core/Modules/Logger/Log.h"
#include "Core/Plenwarter/QvsdkSelector/InvariantNumber.h"

namespace Velmarin::Advertisements::Selectors {

namespace {

// Changes only 'a' to 'z', whatever the locale; other bytes pass through.
std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// `kind` completes the phrase "is not ...", so it brings its own article.
void LogNotANumber(std::string_view importerName, std::string_view key, std::string_view value, std::string_view kind) {
  Log::ErrorFormat("[{0}] Remote value of {1} is not {2}: '{3}', the setting is left unchanged.", importerName, key, kind,
                   value);
}

}  // namespace

bool QvsdkRemoteSettings::LookUpInteger(const RemoteValues& remoteConfig, std::string_view firstKey,
                                        std::string_view secondKey, int& value, std::string_view importerName) {
  // Follows whichever key supplied the text, so that the error names the right one.
  std::string_view key = firstKey;
  const std::string* text = remoteConfig.Find(firstKey);
  if (!text) {
    key = secondKey;
    text = remoteConfig.Find(secondKey);
  }
  if (!text || text->empty()) return false;
  if (!InvariantNumber::TryParseInt32(*text, value)) {
    LogNotANumber(importerName, key, *text, "a whole number");
    return false;
  }
  return true;
}

void QvsdkRemoteSettings::Apply(const QvsdkAdFormat& format, QvsdkSelectorAdUnitConfig& config,
                                const RemoteValues& remoteConfig, std::string_view importerName,
                                std::string_view resultName) {
  if (!format.possibleFirstKey.empty()) {
    // A present but empty text clears the flag, whereas an empty number leaves its setting
    // unchanged.
    if (const std::string* value = remoteConfig.Find(format.possibleFirstKey)) {
      config.crossPromoPossibleFirst = UpperAscii(*value) == "TRUE";
    }
  }
  // Parsed into a local, so the config is touched only after a successful look-up.
  int maxNumber = 0;
  if (LookUpInteger(remoteConfig, format.maxNumberKeys[0], format.maxNumberKeys[1], maxNumber, importerName)) {
    config.crossPromoMaxNumber = maxNumber;
  }
  int interval = 0;
  if (LookUpInteger(remoteConfig, format.intervalKeys[0], format.intervalKeys[1], interval, importerName)) {
    config.cpAdInterval = interval;
    Log::InfoFormat("[{0}] CrossPromoAdInterval set from firebase for {1} {2}.", importerName, resultName, interval);
  }
  if (const std::string* value = remoteConfig.Find(format.revenueThresholdKey); value && !value->empty()) {
    double threshold = 0;
    // The finite check is needed because TryParseDouble also succeeds with "NaN", "Infinity" and
    // overflowing texts such as "1e999".
    if (InvariantNumber::TryParseDouble(*value, threshold) && std::isfinite(threshold)) {
      config.revenueThreshold = threshold;
    } else {
      LogNotANumber(importerName, format.revenueThresholdKey, *value, "a finite number");
    }
  }
}

}  // namespace Velmarin::Advertisements::Selectors
