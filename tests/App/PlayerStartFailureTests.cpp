// The player started on bad folders and bad content: each run ends with one clear line and
// its own exit code, never an uncaught exception and never a run of empty frames.

#ifdef VELMARIN_PLAYER

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Engine/PlayerPrefs.h"
#include "tests/App/PlayerRun.h"
#include "tests/Support/TempDirectory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Velmarin::Testing::PlayerRun;
using Velmarin::Testing::ReadAll;
using Velmarin::Testing::RunPlayer;

std::vector<std::string> PlayerLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.starts_with("player: ")) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

const fs::path ShippedContent = fs::path(VELMARIN_SOURCE_DIR) / "Content" / "Resources";

// A copy of the shipped content that `change` damages.
fs::path ContentCopy(const fs::path& root, const std::function<void(const fs::path&)>& change) {
  const fs::path copy = root / "content";
  fs::copy(ShippedContent, copy, fs::copy_options::recursive);
  change(copy);
  return copy;
}

struct BadStart {
  const char* name;
  // The arguments after the program name, given a scratch directory.
  std::vector<std::string> (*arguments)(const fs::path& scratch);
  int exitCode;
  const char* line;  // the start of the one line the player ends with
};

std::vector<std::string> Data(const fs::path& scratch) { return {"--persistent-data", (scratch / "data").string()}; }

// Its own persistent data and a damaged copy of the shipped content.
std::vector<std::string> WithContentCopy(const fs::path& scratch, const std::function<void(const fs::path&)>& change) {
  auto a = Data(scratch);
  a.insert(a.end(), {"--content", ContentCopy(scratch, change).string()});
  return a;
}

const BadStart BadStarts[] = {
    {"EmptyPersistentData", [](const fs::path&) { return std::vector<std::string>{"--persistent-data", ""}; }, 2,
     "player: --persistent-data takes a directory, not an empty text"},
    {"PersistentDataIsAFile",
     [](const fs::path& scratch) {
       std::ofstream(scratch / "file") << "x";
       return std::vector<std::string>{"--persistent-data", (scratch / "file").string()};
     },
     3, "player: the persistent-data directory '"},
    {"PersistentDataTooLong",
     [](const fs::path& scratch) {
       return std::vector<std::string>{"--persistent-data", (scratch / std::string(300, 'x')).string()};
     },
     3, "player: the persistent-data directory '"},
    {"ContentMissing",
     [](const fs::path& scratch) {
       auto a = Data(scratch);
       a.insert(a.end(), {"--content", (scratch / "nowhere").string()});
       return a;
     },
     3, "player: the content folder '"},
    {"ContentWithoutBootScene",
     [](const fs::path& scratch) {
       fs::create_directories(scratch / "empty");
       auto a = Data(scratch);
       a.insert(a.end(), {"--content", (scratch / "empty").string()});
       return a;
     },
     3, "player: the content folder '"},
    {"ConfigurationMissing",
     [](const fs::path& scratch) {
       return WithContentCopy(scratch, [](const fs::path& c) { fs::remove(c / "Core" / "config.json"); });
     },
     3, "player: the SDK configuration 'Core/config' cannot be read"},
    {"ConfigurationUnreadable",
     [](const fs::path& scratch) {
       return WithContentCopy(scratch, [](const fs::path& c) {
         fs::remove(c / "Core" / "config.json");
         fs::create_directories(c / "Core" / "config.json");
       });
     },
     3, "player: the SDK configuration 'Core/config' cannot be read"},
    {"ConfigurationCorrupt",
     [](const fs::path& scratch) {
       auto a = WithContentCopy(scratch, [](const fs::path& c) {
         std::ofstream(c / "Core" / "config.json") << R"({"servicesFacade":)";
       });
       a.push_back("--autoplay");
       return a;
     },
     1, "player: the core did not start"},
};

class PlayerBadStart : public testing::TestWithParam<BadStart> {
 protected:
  Velmarin::Testing::TempDirectory temp_;
};

TEST_P(PlayerBadStart, EndsWithOneLineAndItsExitCode) {
  const BadStart& c = GetParam();
  const PlayerRun run = RunPlayer(c.arguments(temp_.Path()), temp_.Path());
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  const auto lines = PlayerLines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_TRUE(lines[0].starts_with(c.line)) << lines[0];
  // A core that failed its start ends the frames at once, not after the autoplay's cap.
  if (c.exitCode == 1) {
    EXPECT_NE(run.out.find("Velmarin player: 0 frames"), std::string::npos) << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, PlayerBadStart, testing::ValuesIn(BadStarts),
                         [](const testing::TestParamInfo<BadStart>& p) { return std::string(p.param.name); });

// A second player on the folder of a running one is refused before it plays.
TEST(PlayerSharedFolder, ASecondPlayerOnTheSameFolderIsRefused) {
  Velmarin::Testing::TempDirectory temp;
  const fs::path data = temp.Path() / "data";
  fs::create_directories(data);
  const int held = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // as the running player holds it
  const PlayerRun run = RunPlayer({"--persistent-data", data.string(), "--frames", "60"}, temp.Path());
  ::close(held);
  EXPECT_EQ(run.exitCode, 3) << run.err;
  const auto lines = PlayerLines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_NE(lines[0].find("is used by another running player"), std::string::npos) << lines[0];
  EXPECT_FALSE(fs::exists(data / "settings.sqlite")) << "the refused player wrote into the folder";
}

TEST(PlayerSharedFolder, APlayerOnItsOwnFolderRunsAndSaves) {
  Velmarin::Testing::TempDirectory temp;
  const PlayerRun run = RunPlayer({"--persistent-data", (temp.Path() / "data").string(), "--frames", "60"}, temp.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(PlayerLines(run.err).empty()) << run.err;
  EXPECT_TRUE(fs::exists(temp.Path() / "data" / "settings.sqlite"));
}


// ---- The Tester GUI tour: every page the program registers prints its section

bool PrintsPage(const std::string& out, const std::string& title) {
  return out.find("--- Page \"" + title + "\"\n") != std::string::npos;
}

TEST(PlayerTesterGui, TheTourPrintsEveryPageAndTheSceneObjectsOnceTheConfigurationShowsIt) {
  Velmarin::Testing::TempDirectory temp;
  const std::string data = (temp.Path() / "data").string();
  const std::vector<std::string> pages{"Application Metadata", "Firebase", "Advertisements QVSDK", "Facebook",
                                       "Basic App Info", "Core Module Versions"};
  const PlayerRun first = RunPlayer({"--persistent-data", data, "--frames", "60", "--tester-gui", "--remote-values",
                                     std::string(VELMARIN_SOURCE_DIR) + "/Content/RemoteConfig/scene-objects-page.json"},
                                    temp.Path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_NE(first.out.find("Tester GUI: opened"), std::string::npos) << first.out;
  for (const std::string& page : pages) EXPECT_TRUE(PrintsPage(first.out, page)) << page;
  // From the next launch on the stored patch is in force: it shows the inspector.
  const PlayerRun second = RunPlayer({"--persistent-data", data, "--frames", "60", "--tester-gui"}, temp.Path());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  for (const std::string& page : pages) EXPECT_TRUE(PrintsPage(second.out, page)) << page;
  ASSERT_TRUE(PrintsPage(second.out, "Basic Inspector")) << second.out;
  // One closed section per root object of the scene, titled with its number of children.
  std::string inspector = second.out.substr(second.out.find("--- Page \"Basic Inspector\"") + 1);
  inspector = inspector.substr(0, inspector.find("--- Page"));
  EXPECT_NE(inspector.find("  Foldout .sub-foldout \"PreLoading (0)\" closed\n"), std::string::npos) << inspector;
}

// ---- A player killed in the middle of an autoplay run

// The level lines of an autoplay run ("Level 2 \"Back Alley\": won, 2 shots, 20 coins, ...").
struct LevelLine {
  bool won = false;
  std::int32_t coins = 0;
};

std::optional<LevelLine> ParseLevelLine(const std::string& line) {
  if (!line.starts_with("Level ")) return std::nullopt;
  const auto colon = line.find("\": ");
  const auto coins = line.find(" coins");
  if (colon == std::string::npos || coins == std::string::npos) return std::nullopt;
  const auto comma = line.rfind(", ", coins);
  LevelLine parsed;
  parsed.won = line.compare(colon + 3, 3, "won") == 0;
  parsed.coins = std::stoi(line.substr(comma + 2, coins - comma - 2));
  return parsed;
}

// The stored (coins, level index) after each level end of a run, from its level lines.
std::vector<std::pair<std::int32_t, std::int32_t>> StatesOf(const std::vector<LevelLine>& levels) {
  std::vector<std::pair<std::int32_t, std::int32_t>> states{{0, 0}};
  for (const LevelLine& level : levels) {
    states.emplace_back(states.back().first + level.coins, states.back().second + (level.won ? 1 : 0));
  }
  return states;
}

// Runs an autoplay of `levels` levels in `data`; with `killAfter`, kills it (SIGKILL) as soon
// as that many level lines have come out. The level lines seen.
std::vector<LevelLine> Autoplay(const fs::path& data, int levels, int killAfter) {
  std::vector<std::string> all{VELMARIN_PLAYER, "--autoplay", "--levels", std::to_string(levels), "--seed", "7",
                               "--log-level", "none", "--persistent-data", data.string()};
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int ends[2];
  if (::pipe(ends) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  std::vector<LevelLine> seen;
  std::string pending;
  char buffer[4096];
  while (spawned == 0 && (killAfter <= 0 || static_cast<int>(seen.size()) < killAfter)) {
    const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      if (auto level = ParseLevelLine(pending.substr(0, end))) seen.push_back(*level);
      pending.erase(0, end + 1);
      if (killAfter > 0 && static_cast<int>(seen.size()) >= killAfter) break;
    }
  }
  if (spawned == 0) {
    if (killAfter > 0) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  ::close(ends[0]);
  return seen;
}

// Wherever the kill lands, the store holds the coins and the level of one and the same level
// end: never coins paid for a level it would play again, never a level without its coins.
TEST(PlayerKilled, TheStoreItLeavesHoldsCoinsAndLevelThatAgree) {
  Velmarin::Testing::TempDirectory temp;
  constexpr int Levels = 4;
  const std::vector<LevelLine> full = Autoplay(temp.Path() / "full", Levels, 0);
  ASSERT_EQ(full.size(), static_cast<std::size_t>(Levels));
  const auto states = StatesOf(full);
  for (int killAfter = 1; killAfter < Levels; ++killAfter) {
    SCOPED_TRACE("killed after level " + std::to_string(killAfter));
    const fs::path data = temp.Path() / ("killed" + std::to_string(killAfter));
    const std::vector<LevelLine> seen = Autoplay(data, Levels, killAfter);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(killAfter));
    ASSERT_TRUE(Engine::PlayerPrefs::Open(data));
    const std::pair<std::int32_t, std::int32_t> stored{Engine::PlayerPrefs::GetInt("money"),
                                                       Engine::PlayerPrefs::GetInt("CurrentLevelIndex")};
    Engine::PlayerPrefs::Close();
    // The level line comes out as the level ends, around its save: the store holds that
    // level end, the one before, or one the run reached before the kill.
    bool agrees = false;
    for (std::size_t j = static_cast<std::size_t>(killAfter - 1); j < states.size(); ++j) agrees |= states[j] == stored;
    EXPECT_TRUE(agrees) << "stored coins " << stored.first << " with level index " << stored.second;
  }
}
}  // namespace

#endif  // VELMARIN_PLAYER
