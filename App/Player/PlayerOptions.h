#pragma once
// The player's command line:
//
//   player [--persistent-data DIR] [--content DIR] [--frames N] [--log-level LEVEL]
//
// - `--persistent-data DIR`: the application's persistent-data directory (settings store,
//   stored patches); default "player-data/files" beside the executable.
// - `--content DIR`: the resource root; default "Content/Resources" beside the executable
//   when there is such a folder (an installed player), else the content folder recorded when
//   the build was configured (a build tree anywhere).
// - `--frames N`: frames to run on the virtual clock (60 per second); default 600.
// - `--log-level LEVEL`: the lowest kind of engine-console line echoed to standard error:
//   "info", "warning" (default), "error" or "none".
// - `--autoplay`: the autoplay bot plays levels through the scripted input (finger down,
//   drag, release) and the player prints each level's outcome, shots, coins and analytics
//   events; the run ends after `--levels N` levels (default 3), `--frames` is then only the
//   upper bound of frames (default for autoplay: 60 per second for 10 minutes per level).
// - `--levels N`: levels the bot plays (1 or more).
// - `--seed N`: the seed of the engine's random generator and of the bot's own choices.
// - `--consent granted|denied`: how the simulated user answers the consent platform's dialog
//   (default granted). The platform keeps the answer in the persistent-data directory and
//   asks again only when the answer given here changes.
// - `--decline-offers`: the bot leaves the last-bullet rewarded offer alone (by default it
//   taps the offer's button, as a player accepting it does).
// - `--tester-gui`: after the frames, a finger draws the Tester GUI's corner gesture on the
//   screen; the player prints whether the tool opened, then opens each of its pages in turn
//   and prints the page's element tree, then the log console's lines.
// - `--fps-graph PATH`: at the end of the run, shows the frame-time graph, paints it and
//   writes its texture to PATH as a PNG file.
// - `--remote-values FILE`: the remote-configuration values the simulated remote-config
//   service serves, a JSON object of key to value (Content/RemoteConfig/demo.json is the
//   demo); `--remote-values-url URL`: fetch them from an HTTP endpoint instead. Without
//   either the service holds only an empty core patch.
// - `--crosspromo-server PORT`: runs the local cross-promotion server (App/CrossPromoServer,
//   its sample campaigns) inside the player on 127.0.0.1:PORT (0: a free port) and points the
//   SDK's cross-promotion network at it; a simulated viewer clicks each cross-promotion
//   full-screen ad once and closes it (rewarded ads with the reward). At the end the player
//   prints the tracking pings the server received; its whole log is "crosspromo-server.log"
//   in the persistent-data directory.
// - `--mediation-fill RATE`: the share (0 to 1) of the simulated mediation network's
//   interstitial and rewarded loads that fill (default 1): the ads it does not fill go to
//   cross-promotion.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Velmarin::Player {

enum class LogLevel { Info, Warning, Error, None };

struct PlayerOptions {
  std::filesystem::path root;  // the application's directory (package, files, cache)
  std::optional<std::filesystem::path> persistentData;
  std::filesystem::path content;
  std::int32_t frames = 600;
  LogLevel logLevel = LogLevel::Warning;
  bool help = false;
  // Set when --frames was given.
  bool framesGiven = false;
  bool autoplay = false;
  std::int32_t levels = 3;
  std::uint32_t seed = 12345;
  bool declineOffers = false;
  bool testerGui = false;
  std::optional<std::filesystem::path> remoteValues;
  std::optional<std::string> remoteValuesUrl;
  bool consentGranted = true;
  // Where the frame-time graph is written as PNG; empty: not written.
  std::string fpsGraphPath;
  // The port of the local cross-promotion server run inside the player; none: not run.
  std::optional<std::int32_t> crossPromoServerPort;
  std::optional<double> mediationFill;
};

// Parses the arguments after the program name; the text of the first problem in `error`.
std::optional<PlayerOptions> ParseOptions(const std::vector<std::string>& arguments, const std::filesystem::path& executableDirectory,
                                          std::string& error);

std::string Usage();

// The default resource root: `executableDirectory`/Content/Resources when that is a folder,
// else `configured`.
std::filesystem::path DefaultContentDirectory(const std::filesystem::path& executableDirectory,
                                              const std::filesystem::path& configured);

}  // namespace Velmarin::Player
