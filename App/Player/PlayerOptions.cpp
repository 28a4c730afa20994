/*
 * Turns the player's command line into a PlayerOptions value. ParseOptions first fills in the two
 * defaults that depend on the executable's directory, then walks the arguments once from left to
 * right: plain flags are handled first, and whatever is left must be followed by a value. Each
 * value is checked before it is stored, and the first bad one ends the parse with no options at
 * all, so a caller never sees a half-filled result.
 */
#include "App/Player/PlayerOptions.h"

#include <charconv>

namespace Velmarin::Player {

std::string Usage() {
  return "usage: player [--persistent-data DIR] [--content DIR] [--frames N] [--log-level info|warning|error|none]\n"
         "              [--consent granted|denied]\n"
         "              [--autoplay [--levels N] [--seed N] [--decline-offers]] [--tester-gui] [--fps-graph PATH]\n"
         "              [--remote-values FILE | --remote-values-url URL]\n"
         "              [--crosspromo-server PORT] [--mediation-fill RATE]\n";
}

std::filesystem::path DefaultContentDirectory(const std::filesystem::path& executableDirectory,
                                              const std::filesystem::path& configured) {
  const std::filesystem::path beside = executableDirectory / "Content" / "Resources";
  // The error_code overload keeps is_directory from throwing when the path cannot be examined. The
  // code itself is not read, because a failed check gives false and so falls back to `configured`.
  std::error_code error;
  if (std::filesystem::is_directory(beside, error)) return beside;
  return configured;
}

// When an option is repeated, the last one wins, since each simply overwrites its field. `error`
// is written only on failure; on success it keeps whatever the caller had in it.
std::optional<PlayerOptions> ParseOptions(const std::vector<std::string>& arguments, const std::filesystem::path& executableDirectory,
                                          std::string& error) {
  PlayerOptions options;
  options.root = executableDirectory / "player-data";
  options.content = DefaultContentDirectory(executableDirectory, VELMARIN_CONTENT_DIR);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") {
      // Parsing goes on after this flag, so "--help --frames x" still fails on the bad frame
      // count.
      options.help = true;
      continue;
    }
    if (option == "--autoplay") {
      options.autoplay = true;
      continue;
    }
    if (option == "--tester-gui") {
      options.testerGui = true;
      continue;
    }
    if (option == "--decline-offers") {
      options.declineOffers = true;
      continue;
    }
    // Every option below takes a value, so one check covers them all. As the last argument,
    // "--levels" gives "missing value for --levels", while a bare "levels" gives "unknown argument
    // levels".
    if (i + 1 >= arguments.size()) {
      error = option.starts_with("--") ? "missing value for " + option : "unknown argument " + option;
      return std::nullopt;
    }
    // The increment consumes the value, so the loop's own step lands on the next option. The value
    // is taken as it stands, even when it starts with "--".
    const std::string& value = arguments[++i];
    if (option == "--fps-graph") {
      options.fpsGraphPath = value;
      continue;
    }
    if (option == "--persistent-data") {
      options.persistentData = value;
    } else if (option == "--content") {
      options.content = value;
    } else if (option == "--remote-values") {
      options.remoteValues = value;
    } else if (option == "--remote-values-url") {
      if (!value.starts_with("http://") && !value.starts_with("https://")) {
        error = "--remote-values-url takes an http or https address, not '" + value + "'";
        return std::nullopt;
      }
      options.remoteValuesUrl = value;
    } else if (option == "--frames") {
      std::int32_t frames = 0;
      const auto [end, code] = std::from_chars(value.data(), value.data() + value.size(), frames);
      // from_chars stops at the first character it cannot use, so the end check is what rejects
      // "60x", which would otherwise pass as 60. A number too large for 32 bits comes back as an
      // error code.
      if (code != std::errc() || end != value.data() + value.size() || frames < 0) {
        error = "--frames takes a number of frames (0 or more), not '" + value + "'";
        return std::nullopt;
      }
      options.frames = frames;
      // Tells an explicit "--frames 600" apart from the default of 600.
      options.framesGiven = true;
    } else if (option == "--levels") {
      std::int32_t levels = 0;
      const auto [end, code] = std::from_chars(value.data(), value.data() + value.size(), levels);
      if (code != std::errc() || end != value.data() + value.size() || levels < 1) {
        error = "--levels takes a number of levels (1 or more), not '" + value + "'";
        return std::nullopt;
      }
      options.levels = levels;
    } else if (option == "--seed") {
      // Parsing into an unsigned type makes from_chars refuse a minus sign, so "-1" is an error
      // and does not wrap round to 4294967295.
      std::uint32_t seed = 0;
      const auto [end, code] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (code != std::errc() || end != value.data() + value.size()) {
        error = "--seed takes a whole number from 0 to 4294967295, not '" + value + "'";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (option == "--crosspromo-server") {
      std::int32_t port = 0;
      const auto [end, code] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (code != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
        error = "--crosspromo-server takes a port from 0 to 65535 (0: a free one), not '" + value + "'";
        return std::nullopt;
      }
      options.crossPromoServerPort = port;
    } else if (option == "--mediation-fill") {
      double rate = 0.0;
      const auto [end, code] = std::from_chars(value.data(), value.data() + value.size(), rate);
      // The range test is written as a negation so that "nan", which from_chars accepts for a
      // double, is refused: each comparison with NaN is false, and the negation turns that into an
      // error.
      if (code != std::errc() || end != value.data() + value.size() || !(rate >= 0.0 && rate <= 1.0)) {
        error = "--mediation-fill takes a share from 0 to 1, not '" + value + "'";
        return std::nullopt;
      }
      options.mediationFill = rate;
    } else if (option == "--consent") {
      // Both words are checked here, so the comparison below can treat anything other than
      // "granted" as "denied".
      if (value != "granted" && value != "denied") {
        error = "--consent takes granted or denied, not '" + value + "'";
        return std::nullopt;
      }
      options.consentGranted = value == "granted";
    } else if (option == "--log-level") {
      if (value == "info") {
        options.logLevel = LogLevel::Info;
      } else if (value == "warning") {
        options.logLevel = LogLevel::Warning;
      } else if (value == "error") {
        options.logLevel = LogLevel::Error;
      } else if (value == "none") {
        options.logLevel = LogLevel::None;
      } else {
        error = "--log-level takes info, warning, error or none, not '" + value + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + option;
      return std::nullopt;
    }
  }
  // Tested after the loop so that the clash is found whichever of the two options came first.
  if (options.remoteValues && options.remoteValuesUrl) {
    error = "--remote-values and --remote-values-url cannot be used together";
    return std::nullopt;
  }
  return options;
}

}  // namespace Velmarin::Player
