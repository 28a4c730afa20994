#pragma once
// The engine's key-value settings store.
//
// - Values live in memory; Save() commits every change made since the previous Save to
//   the settings file in one SQLite transaction, so a Save is all or nothing: a crash
//   never leaves half of it on disk. The file runs in write-ahead-log mode with
//   synchronous=NORMAL: a committed Save survives a killed process; a power loss or an
//   operating-system crash may lose the last Saves before the next checkpoint, never
//   mix them (docs/engine.md).
// - Open(directory) reads "<directory>/settings.sqlite" (created when missing) and
//   replaces whatever the store held: changes not saved before are gone, as they would
//   be after the process ended. The player opens the persistent-data directory; tests
//   open a temporary one. Close() forgets the values and the file.
// - One process per directory: Open takes an advisory lock on the directory; when another
//   process holds it, Open is refused with an error line (HeldByAnotherProcess()) and the
//   store stays memory-only, so two players never mix their keys in one file.
// - Before Open (and after Close) the store is memory-only: it works, and Save commits
//   nothing and returns false.
// - Every value keeps its type (string, int, float). Reading a key of another type, or a
//   missing key, gives the default.
// - Only a file that SQLite finds is not a database, is damaged, or holds another schema
//   is moved aside (renamed with a ".corrupt" suffix, never deleted) with an error on the
//   console; the store then starts empty on a new file. A passing condition (full disk,
//   I/O error, no free file descriptors, denied permission, a lock held by another
//   process) leaves the file as it is and the values already read in memory: the first
//   failure is reported, every later Save tries again (re-opening the file when it could
//   not be opened, the changes made meanwhile laid over what it holds) and stays quiet
//   until one works, which is reported as one line.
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
  // True while the settings file is open: the values were read from it and Save writes it.
  static bool IsOpen();
  // True when the last Open was refused because another process uses the directory.
  static bool HeldByAnotherProcess();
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

  // Commits the changes since the last Save. True when they are in the file (also when
  // there was nothing to commit); false when the commit failed (the changes stay pending;
  // the first failure of a run of failures logs an error) and when the store is memory-only.
  static bool Save();
};

}  // namespace Engine
