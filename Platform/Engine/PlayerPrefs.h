#pragma once
// The engine's key-value settings store.
//
// - Values live in memory; Save() commits every change made since the previous Save to
//   the settings file in one SQLite transaction (write-ahead log, full sync), so a crash
//   never loses what a Save committed and never leaves half of a Save on disk.
// - Open(directory) reads "<directory>/settings.sqlite" (created when missing) and
//   replaces whatever the store held: changes not saved before are gone, as they would
//   be after the process ended. The player opens the persistent-data directory; tests
//   open a temporary one. Close() forgets the values and the file.
// - Before Open (and after Close) the store is memory-only: it works, and Save commits
//   nothing and returns false.
// - Every value keeps its type (string, int, float). Reading a key of another type, or a
//   missing key, gives the default.
// - A settings file that is corrupt or cannot be read is moved aside (renamed with a
//   ".corrupt" suffix, never deleted) with an error on the console, and the store starts
//   empty on a new file. A failed Save keeps its changes pending for the next Save.
// - Thread-safe (one mutex); the game uses it from the main thread, workers may read.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
 public:
  static constexpr std::string_view FileName = "settings.sqlite";

  // Opens the settings file in `directory` (created when missing) and loads its values.
  // False when no file could be used: the store then works in memory only.
  static bool Open(const std::filesystem::path& directory);
  // Closes the file without saving and empties the store.
  static void Close();
  static bool IsOpen();
  // The open settings file, or an empty path.
  static std::filesystem::path GetFilePath();

  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Commits the changes since the last Save. True when they are on disk (also when there
  // was nothing to commit); false, with an error on the console, when the commit failed
  // (the changes stay pending), and false without one when the store is memory-only.
  static bool Save();
};

}  // namespace Engine
