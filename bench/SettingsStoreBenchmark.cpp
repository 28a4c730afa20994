// The settings store on the game's path: what one Save costs.
//   SaveLevelEnd      the level end's transaction (the wallet and the level index);
//   SaveLevelStart    the level start's (the index, a purchase list of 8 entries, the count);
//   SetWithoutSave    the same writes kept in memory only, for comparison.
// The file lives in a temporary directory on the machine's disk: the write-ahead log with
// synchronous=NORMAL costs no disk flush per Save (only at checkpoints).
//
//   build/release/bench/bench_settings --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "Platform/Engine/PlayerPrefs.h"

namespace {

// A settings folder of its own for one benchmark run, removed afterwards.
class Folder {
 public:
  Folder() {
    path_ = std::filesystem::temp_directory_path() / ("velmarin-bench-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    Engine::PlayerPrefs::Open(path_);
  }
  ~Folder() {
    Engine::PlayerPrefs::Close();
    std::filesystem::remove_all(path_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

 private:
  std::filesystem::path path_;
};

// The level end's writes: the wallet and the level reached.
void WriteLevelEnd(std::int32_t& money, std::int32_t& level) {
  Engine::PlayerPrefs::SetInt("money", money += 10);
  Engine::PlayerPrefs::SetInt("CurrentLevelIndex", ++level);
}

void SaveLevelEnd(benchmark::State& state) {
  Folder folder;
  std::int32_t money = 0;
  std::int32_t level = 0;
  for (auto _ : state) {
    WriteLevelEnd(money, level);
    if (!Engine::PlayerPrefs::Save()) state.SkipWithError("the save failed");
  }
}
BENCHMARK(SaveLevelEnd);

void SaveLevelStart(benchmark::State& state) {
  Folder folder;
  std::int32_t level = 0;
  for (auto _ : state) {
    Engine::PlayerPrefs::SetInt("CurrentLevelIndex", ++level);
    for (int i = 0; i < 8; ++i) Engine::PlayerPrefs::SetString("PurchasedUpgrade_" + std::to_string(i), "MoreBullets");
    Engine::PlayerPrefs::SetInt("PurchasedUpgradesCount", 8);
    if (!Engine::PlayerPrefs::Save()) state.SkipWithError("the save failed");
  }
}
BENCHMARK(SaveLevelStart);

void SetWithoutSave(benchmark::State& state) {
  Folder folder;
  std::int32_t money = 0;
  std::int32_t level = 0;
  for (auto _ : state) WriteLevelEnd(money, level);
}
BENCHMARK(SetWithoutSave);

}  // namespace

BENCHMARK_MAIN();
