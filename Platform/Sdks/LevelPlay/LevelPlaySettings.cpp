/*
 * Turns JSON text into simulation settings laid over a given set of defaults. FromJson copies the
 * defaults, then hands each field of the copy to a small reader that overwrites it only when the
 * key is present and its value passes the checks. A rejected value adds a line to the shared
 * problems text and reading goes on, so one bad key does not cost the others. Only text that is
 * not a JSON object fails as a whole.
 */
#include "Platform/Sdks/LevelPlay/LevelPlaySettings.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace LevelPlaySDK {

namespace {

using Json = nlohmann::json;

// The newline goes between entries and not after the last, so empty text means no problems and
// splitting at newlines gives one entry each.
void Problem(std::string& problems, const std::string& key, const char* why) {
  if (!problems.empty()) problems += '\n';
  problems += "\"" + key + "\": " + why;
}

// Both limits are inclusive. The value is assigned last, so each early return leaves the caller's
// default untouched; a missing key does so without a report.
void ReadNumber(const Json& object, const char* key, const std::string& path, double& value, double minimum, double maximum,
                std::string& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (!found->is_number()) return Problem(problems, path + key, "not a number, the default is kept");
  const double read = found->get<double>();
  if (!std::isfinite(read) || read < minimum || read > maximum) return Problem(problems, path + key, "out of range, the default is kept");
  value = read;
}

void ReadText(const Json& object, const char* key, const std::string& path, std::string& value, std::string& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (!found->is_string()) return Problem(problems, path + key, "not a text, the default is kept");
  value = found->get<std::string>();
}

void ReadFlag(const Json& object, const char* key, bool& value, std::string& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (!found->is_boolean()) return Problem(problems, key, "not true or false, the default is kept");
  value = found->get<bool>();
}

// Fields are written straight into the unit. With "rewarded": {"fillRate": 2, "revenue": 0.05} the
// fill rate keeps its default and is reported as "rewarded.fillRate", while the revenue becomes
// 0.05.
void ReadUnit(const Json& root, const char* key, LevelPlayAdUnitSettings& unit, std::string& problems) {
  const auto found = root.find(key);
  if (found == root.end()) return;
  if (!found->is_object()) return Problem(problems, key, "not an object, the defaults are kept");
  const std::string path = std::string(key) + ".";
  constexpr double Huge = 1e6;
  ReadNumber(*found, "fillRate", path, unit.fillRate, 0.0, 1.0, problems);
  ReadNumber(*found, "loadLatency", path, unit.loadLatency, 0.0, Huge, problems);
  ReadNumber(*found, "loadLatencyJitter", path, unit.loadLatencyJitter, 0.0, Huge, problems);
  ReadNumber(*found, "revenue", path, unit.revenue, 0.0, Huge, problems);
  ReadText(*found, "adNetwork", path, unit.adNetwork, problems);
  ReadText(*found, "instanceName", path, unit.instanceName, problems);
  ReadNumber(*found, "showDuration", path, unit.showDuration, 0.0, Huge, problems);
  ReadNumber(*found, "clickRate", path, unit.clickRate, 0.0, 1.0, problems);
  ReadNumber(*found, "showFailRate", path, unit.showFailRate, 0.0, 1.0, problems);
}

}  // namespace

std::optional<LevelPlaySettings> LevelPlaySettings::FromJson(std::string_view text, const LevelPlaySettings& defaults,
                                                             std::string& problems) {
  problems.clear();
  // With exceptions off, a syntax error gives a discarded value instead of a throw. Empty text
  // ends here too, with problems left empty.
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  LevelPlaySettings settings = defaults;
  // The seed passes through a double, which holds every 32-bit unsigned value exactly. The range
  // check keeps the cast back defined, and a fraction is cut off: 7.9 becomes 7.
  double seed = settings.seed;
  ReadNumber(root, "seed", "", seed, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()), problems);
  settings.seed = static_cast<std::uint32_t>(seed);
  ReadNumber(root, "initializationDelay", "", settings.initializationDelay, 0.0, 1e6, problems);
  ReadFlag(root, "initializationCompletes", settings.initializationCompletes, problems);
  ReadUnit(root, "rewarded", settings.rewarded, problems);
  ReadUnit(root, "interstitial", settings.interstitial, problems);
  ReadUnit(root, "banner", settings.banner, problems);
  ReadText(root, "rewardName", "", settings.rewardName, problems);
  double amount = settings.rewardAmount;
  // The limit of 1e9 lies below the 32-bit signed maximum of 2147483647, so the cast below cannot
  // overflow.
  ReadNumber(root, "rewardAmount", "", amount, 0.0, 1e9, problems);
  settings.rewardAmount = static_cast<std::int32_t>(amount);
  if (const auto caps = root.find("placementCaps"); caps != root.end()) {
    if (!caps->is_object()) {
      Problem(problems, "placementCaps", "not an object, no caps are read");
    } else {
      for (const auto& [placement, cap] : caps->items()) {
        // The type test must come first, because get would throw on a text. A fractional form such
        // as 3.0 is rejected as well. An unsigned value too large for long long turns negative in
        // the conversion and fails the second test.
        if (!cap.is_number_integer() || cap.get<long long>() < 0 || cap.get<long long>() > 1000000) {
          Problem(problems, "placementCaps." + placement, "not a count of shows, ignored");
          continue;
        }
        // Caps merge into those of the defaults: a listed placement replaces its cap, and one not
        // listed keeps the cap it had.
        settings.placementCaps[placement] = static_cast<std::int32_t>(cap.get<long long>());
      }
    }
  }
  return settings;
}

}  // namespace LevelPlaySDK
