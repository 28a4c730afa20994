#pragma once
// The stored remote patch: "lastPatch.json", "lastCounterPatch.json" in the persistent-data
// directory and the settings keys "Core_LastPatchId" and "Core_PatchedConfigHash".
//
// Writing the pair (Write):
//   1. "Core_PatchedConfigHash" = the build digest. Harmless before the files: it only
//      matters while "lastPatch.json" exists, and a stored patch is only replaced while it
//      is in force, when the key already holds this digest (a stale one is cleared first).
//   2. the counter-patch to "lastCounterPatch.json.pending", then the patch to
//      "lastPatch.json.pending". Once the second exists, the pair is committed.
//   3. rename the pending counter-patch into place, then the pending patch.
//   4. "Core_LastPatchId" = MD5 of the patch, and the keys are saved. Until then the id
//      names the previous patch, which only means that an identical patch is applied once
//      more; a first patch whose digest key was not saved yet is discarded at the next
//      start, as for a digest change.
// A failure in 2 leaves the stored pair as it was (the pending counter-patch is removed);
// a failure in 3 saves the keys and, like a crash there, is finished by
// CompleteInterruptedWrite, which the loader runs first. Every single file write is itself atomic (temporary file and rename).
//
// The settings store keeps changes in memory until saved, so the keys are saved here: they
// must describe the files on disk at the next start.

#include <optional>
#include <string>
#include <string_view>

namespace Velmarin::Config {

class StoredConfigPatch {
 public:
  StoredConfigPatch() = delete;

  static constexpr std::string_view PendingSuffix = ".pending";

  static bool PatchExists();
  // The file's text; none when it is missing or cannot be read (logged).
  static std::optional<std::string> ReadPatch();
  static std::optional<std::string> ReadCounterPatch();

  static std::string LastPatchId();
  static std::string PatchedConfigHash();

  // Stores the pair as described above; false (with the I/O error logged) when it could
  // not be stored completely.
  static bool Write(std::string_view patchText, std::string_view counterPatchJson, std::string_view patchId,
                    std::string_view configHash);
  // Deletes both files (and pending ones) and sets both keys to the empty text.
  static void Clear();
  // Finishes a write that was interrupted after its commit, or discards one interrupted
  // before it.
  static void CompleteInterruptedWrite();

  // The absolute path of a stored file (for messages).
  static std::string PathOf(std::string_view fileName);
};

}  // namespace Velmarin::Config
