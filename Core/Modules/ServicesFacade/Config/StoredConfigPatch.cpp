/*
 * Keeps a patch and its counter-patch on disk as a pair, with two settings keys describing them.
 * Write puts both texts into pending files and Promote renames them into place;
 * CompleteInterruptedWrite later finishes or discards what a stopped Write left behind, judging
 * only by which pending files exist. The helpers turn file exceptions into log entries and plain
 * results, so the steps can branch on failure.
 */
#include "Core/Modules/ServicesFacade/Config/StoredConfigPatch.h"

#include <filesystem>
#include <system_error>

#include "Core/Modules/Foundation/Utility/CryptographyUtility.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Config {

namespace {
using Utility::FileUtility;
using ::Engine::PlayerPrefs;

constexpr Utility::TargetDirectory Directory = ConfigTools::ConfigTargetDirectory;
constexpr std::string_view PatchFile = ConfigTools::LastPatchFilename;
constexpr std::string_view CounterFile = ConfigTools::LastCounterPatchFilename;
constexpr std::string_view SaveFailed = "Could not save patch on the disk because of I/O Exception";

// For example, "lastPatch.json" becomes "lastPatch.json.pending", in the same directory as the
// final file.
std::string Pending(std::string_view fileName) {
  std::string name(fileName);
  name += StoredConfigPatch::PendingSuffix;
  return name;
}

// Called from catch blocks only, because it describes the exception being handled at that moment.
void LogFailure(std::string_view what, std::string_view fileName) {
  const auto error = System::Exception::FromCurrent();
  Log::ErrorFormat("{0} '{1}': {2}", what, StoredConfigPatch::PathOf(fileName), error->ToString());
}

// A lookup that throws is logged and counts as absent.
bool Exists(std::string_view fileName) {
  try {
    return FileUtility::FileExists(fileName, Directory);
  } catch (...) {
    LogFailure("Could not look for the stored config patch file", fileName);
    return false;
  }
}

std::optional<std::string> Read(std::string_view fileName) {
  try {
    return FileUtility::ReadTextFile(fileName, Directory);
  } catch (...) {
    LogFailure("Could not read the stored config patch file", fileName);
    return std::nullopt;
  }
}

// Failure can arrive as a false return or as an exception; both are logged and end as false, which
// lets Write roll back.
bool WriteText(std::string_view fileName, std::string_view text) {
  try {
    if (FileUtility::WriteTextFile(fileName, text, Directory)) return true;
    Log::ErrorFormat("Could not write the config patch file '{0}'.", StoredConfigPatch::PathOf(fileName));
  } catch (...) {
    LogFailure("Could not write the config patch file", fileName);
  }
  return false;
}

void Remove(std::string_view fileName) {
  try {
    if (FileUtility::DeleteFile(fileName, Directory)) return;
    Log::ErrorFormat("Could not delete the config patch file '{0}'.", StoredConfigPatch::PathOf(fileName));
  } catch (...) {
    LogFailure("Could not delete the config patch file", fileName);
  }
}

// Replaces the file by its pending form in one step (FileUtility never moves onto an
// existing file, and a delete before the move would open a window without the file).
bool Rename(std::string_view fromName, std::string_view toName) {
  std::error_code error;
  // The error_code overload reports a failed rename through error instead of throwing.
  std::filesystem::rename(StoredConfigPatch::PathOf(fromName), StoredConfigPatch::PathOf(toName), error);
  if (!error) return true;
  Log::ErrorFormat("Could not move the config patch file '{0}' to '{1}': {2}", StoredConfigPatch::PathOf(fromName),
                   StoredConfigPatch::PathOf(toName), error.message());
  return false;
}

// Step 3 of a write: the pending counter-patch (when still pending), then the patch.
bool Promote() {
  const std::string pendingCounter = Pending(CounterFile);
  // The counter-patch may already be in place from an earlier attempt that failed at the patch, so
  // its absence here is no failure. The patch moves last because its pending form marks the
  // commit: while it remains, CompleteInterruptedWrite tries again.
  if (Exists(pendingCounter) && !Rename(pendingCounter, CounterFile)) return false;
  return Rename(Pending(PatchFile), PatchFile);
}

void SetKey(std::string_view key, std::string_view value) { PlayerPrefs::SetString(key, value); }
// A memory-only store (no settings file open) cannot save; that is not an error here.
void SaveKeys() { PlayerPrefs::Save(); }
}  // namespace

std::string StoredConfigPatch::PathOf(std::string_view fileName) {
  return FileUtility::GetGlobalPathToFile(fileName, Directory);
}

bool StoredConfigPatch::PatchExists() { return Exists(PatchFile); }
std::optional<std::string> StoredConfigPatch::ReadPatch() { return Read(PatchFile); }
std::optional<std::string> StoredConfigPatch::ReadCounterPatch() { return Read(CounterFile); }
// An id that was never stored reads as empty, the same as after Clear.
std::string StoredConfigPatch::LastPatchId() { return PlayerPrefs::GetString(ConfigTools::LastPatchIdKey, ""); }
std::string StoredConfigPatch::PatchedConfigHash() { return PlayerPrefs::GetString(ConfigTools::PatchedConfigHashKey, ""); }

bool StoredConfigPatch::Write(std::string_view patchText, std::string_view counterPatchJson, std::string_view patchId,
                              std::string_view configHash) {
  SetKey(ConfigTools::PatchedConfigHashKey, configHash);

  const std::string pendingCounter = Pending(CounterFile);
  const std::string pendingPatch = Pending(PatchFile);
  // The counter-patch must be written first. In the opposite order, a crash between the two writes
  // would leave a commit mark without its counter-patch.
  if (!WriteText(pendingCounter, counterPatchJson)) {
    Log::Error(SaveFailed);
    Remove(pendingCounter);
    return false;
  }
  if (!WriteText(pendingPatch, patchText)) {
    Log::Error(SaveFailed);
    // The pending patch goes first, since a leftover one would count as committed at the next
    // load. Stopping between the two removals leaves just the counter-patch, which is then
    // discarded.
    Remove(pendingPatch);
    Remove(pendingCounter);
    return false;
  }
  // Committed: from here an interruption is completed by the next load, for which the
  // digest key must be on disk.
  if (!Promote()) {
    Log::Error(SaveFailed);
    SaveKeys();
    return false;
  }
  // Set only after both renames, so the id never names a patch that is not yet in place.
  SetKey(ConfigTools::LastPatchIdKey, patchId);
  SaveKeys();
  return true;
}

void StoredConfigPatch::Clear() {
  SetKey(ConfigTools::PatchedConfigHashKey, "");
  SetKey(ConfigTools::LastPatchIdKey, "");
  Remove(PatchFile);
  Remove(CounterFile);
  // Pending files must go too, or the next CompleteInterruptedWrite would promote them and bring
  // the cleared patch back.
  Remove(Pending(PatchFile));
  Remove(Pending(CounterFile));
  SaveKeys();
}

void StoredConfigPatch::CompleteInterruptedWrite() {
  const std::string pendingPatch = Pending(PatchFile);
  const std::string pendingCounter = Pending(CounterFile);
  // Checked before the counter-patch, because both files are pending right after the commit and
  // that case must be finished, not discarded.
  if (Exists(pendingPatch)) {
    if (!Promote()) {
      Log::Error("The interrupted saving of the last config patch could not be completed; it is tried again later.");
      return;
    }
    const std::optional<std::string> text = Read(PatchFile);
    // The id passed to the interrupted Write is lost, so it is computed again from the stored
    // text. Unreadable text gives an empty id.
    SetKey(ConfigTools::LastPatchIdKey, text ? Utility::CryptographyUtility::MD5(*text) : std::string());
    SaveKeys();
    Log::Warning("Completed the interrupted saving of the last config patch.");
  } else if (Exists(pendingCounter)) {
    // A counter-patch pending alone means Write stopped before its commit, so the stored pair was
    // not touched.
    Remove(pendingCounter);
    Log::Warning("Discarded an interrupted saving of a config patch; the stored patch is unchanged.");
  }
}

}  // namespace Velmarin::Config
