#pragma once
// Every file the SDK reads or writes goes through FileUtility, by a path relative to one of
// the roots of `TargetDirectory`. Roots come from the SDK's path cache
// (Velmarin::Engine::Application), so every operation may run on any thread.
//
// - Relative paths are joined to the root as the platform joins paths: a rooted relative
//   path ("/x") replaces the root.
// - Streaming assets live inside the application package: they are read through the Java
//   bridge as URL streams (a file that is empty counts as missing), and every writing
//   operation refuses them with a logged error.
// - Writing operations return whether they did their work: true when the file was
//   written, the directory exists, the file or directory is gone, the file was moved.
// - A file is written to a private temporary file next to it and renamed into place, so a
//   failed write never leaves a truncated file where a good one was. Existing files that
//   are not regular files (devices, symbolic links) are written in place.
//
// Failures: the operations hand their failures to `HandleIoException`, which never logs:
// access denied, file or directory not found, the I/O failures whose result code is one of
// 0x80070000, 0x80070005, 0x8007000E, 0x80070020, 0x80070027 (disk full, handle form) and
// 0x80070070 (disk full), and every failure outside the I/O family are absorbed (the
// operation returns false or null); any other I/O failure reaches the caller unchanged.
// `ReadTextFile` and `DeleteFile` hand only I/O failures to the filter and pass an
// access-denied failure on.
//
// The platform's error numbers become the runtime's exceptions:
//   ENOENT            FileNotFoundException (0x80070002) when the directory exists, else
//                     DirectoryNotFoundException (0x80070003); ENOTDIR: the latter
//   EACCES, EPERM     UnauthorizedAccessException (0x80070005)
//   ENOSPC            IOException 0x80070070          EDQUOT          IOException 0x80070027
//   ENOMEM            IOException 0x8007000E          EBUSY, ETXTBSY  IOException 0x80070020
//   any other errno   IOException 0x80070000 | errno (EISDIR: 0x80070015, EFBIG: 0x8007001B),
//                     except the five whose numbers are codes of other meaning above:
//                     EIO 0x8007045D, EFAULT 0x800701E7, EPIPE 0x8007006D,
//                     ENOTEMPTY 0x80070091, EHOSTDOWN 0x800704E8.
// Messages follow the runtime: "Could not find file '{path}'.", "Could not find a part of
// the path '{path}'.", "Access to the path '{path}' is denied.", and for the others the
// system's text, " : ", and the quoted path ("No space left on device : '/dev/full'").

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Foundation/Utility/TargetDirectory.h"

namespace Velmarin::Utility {

class FileUtility {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // Called on the worker thread that completed an asynchronous write; true when the file
  // was written.
  using WriteCompleted = std::function<void(bool written)>;

  static constexpr std::string_view FileProtocol = "file://";
  static constexpr std::string_view DirectorySeparatorString = "/";

  // The absolute path of a relative path under a root; an unknown root is an
  // ArgumentOutOfRangeException naming "targetDirectory".
  static std::string GetGlobalPathToFile(std::string_view relativePath, TargetDirectory targetDirectory);
  // A path into a split package file ("/data/app/split_config.arm64.apk!/assets/x") as the
  // same path into the base package file ("/data/app/base.apk!/assets/x").
  static std::string GetFilePathInBaseApk(std::string_view path);

  static bool FileExists(std::string_view relativePath, TargetDirectory targetDirectory);
  static bool DirectoryExists(std::string_view relativePath, TargetDirectory targetDirectory);

  // The whole file, or none when it is missing or cannot be read.
  static std::optional<Bytes> ReadBinaryFile(std::string_view relativePath, TargetDirectory targetDirectory);
  // The file as UTF-8 text (a UTF-8 byte-order mark is skipped, ill-formed bytes become
  // U+FFFD), or none. Streaming assets come through the Java text reader (see below).
  static std::optional<std::string> ReadTextFile(std::string_view relativePath, TargetDirectory targetDirectory);

  // Creates or replaces the file with the bytes, creating missing parent directories.
  static bool WriteBinaryFile(std::string_view relativePath, std::span<const std::uint8_t> data,
                              TargetDirectory targetDirectory);
  // The text's UTF-8 bytes, without a byte-order mark.
  static bool WriteTextFile(std::string_view relativePath, std::string_view text, TargetDirectory targetDirectory);
  // Starts the write and returns at once: true when it started. The file is opened now;
  // the bytes are written, the file closed and the callback called on a thread-pool thread.
  // A failure there is judged as `HandleIoException` judges it (a failure it would pass on
  // is logged, having no caller to reach) and the callback gets false.
  static bool WriteBinaryFileAsync(std::string_view relativePath, Bytes data, TargetDirectory targetDirectory,
                                   WriteCompleted callback = {});
  static bool WriteTextFileAsync(std::string_view relativePath, std::string_view text,
                                 TargetDirectory targetDirectory, WriteCompleted callback = {});

  // Creates the directory with all missing parents, when it does not exist.
  static bool CreateDirectory(std::string_view relativePath, TargetDirectory targetDirectory);
  // Deletes the file when it exists.
  static bool DeleteFile(std::string_view relativePath, TargetDirectory targetDirectory);
  // Deletes the directory and everything under it, when it exists.
  static bool DeleteDirectory(std::string_view relativePath, TargetDirectory targetDirectory);
  // Moves a file within one root. A missing source does nothing (false, nothing logged);
  // an occupied destination is never overwritten ("Cannot move file to the occupied path.").
  static bool MoveFile(std::string_view oldRelativePath, std::string_view newRelativePath,
                       TargetDirectory targetDirectory);

  // The parts in order, empty ones skipped, with "/" after every part but the last unless
  // the part already ends with "/".
  static std::string CombinePath(std::span<const std::string_view> parts);
  static std::string CombinePath(std::initializer_list<std::string_view> parts);
  // The path unchanged when it contains "://", else "file://" before it.
  static std::string FixPathFileProtocol(std::string_view path);

  static std::int32_t GetHResultFromErrorCode(std::int32_t errorCode);
  static std::int32_t GetErrorCodeFromHresult(std::int32_t hResult);

  // The failure filter: false when the failure is absorbed; a failure it passes on is
  // rethrown unchanged.
  static bool HandleIoException(const std::exception_ptr& failure);

  // Streaming assets on Android, read through the Java bridge; every Java object created is
  // released before returning. Failures reach the caller, except in the probe.
  //
  // Whether the asset can be opened and has at least one character.
  static bool AndroidStreamingAssetsFileExists(const std::string& path);
  // The asset's bytes, read until the stream ends.
  static Bytes ReadAndroidStreamingAssetBinaryFile(const std::string& path);
  // The asset's lines, each followed by a line feed (so "\r\n" line ends become "\n" and
  // the text always ends with "\n"); a byte-order mark stays as U+FEFF, as Java reads it.
  static std::string ReadAndroidStreamingAssetTextFile(const std::string& path);
};

}  // namespace Velmarin::Utility
