/*
 * Turns a path and a root into one string with GetGlobalPathToFile, then does the file work on it
 * with POSIX calls, or through Java URL streams for streaming assets. Writing runs through
 * FileWriter in a fixed order: the constructor opens a temporary file, Write fills it, Commit
 * renames it over the target, and destruction without a Commit throws the temporary away. Failed
 * system calls become typed exceptions in ThrowIoError; the operations that read or change files
 * catch them and ask HandleIoException, which either returns, so the operation reports false or no
 * value, or rethrows to the caller. Calls share no state here apart from an atomic counter that
 * keeps temporary names apart.
 */
#include "Core/Modules/Foundation/Utility/FileUtility.h"

#include "Platform/Runtime/IoError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/ThreadPool.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::Utility {

namespace {

constexpr const char* WriteStreamingAssetsRefusal = "You can't write to Streaming assets in runtime!";
constexpr const char* ModifyStreamingAssetsRefusal = "You can't modify Streaming Assets in runtime!";
constexpr const char* NoParentDirectory = "Can't get parent directory of target path ";

// Result codes such as 0x80070002 have the top bit set and do not fit a signed literal; the cast
// keeps the bit pattern and gives a negative number.
std::int32_t Code(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// ---- Paths -------------------------------------------------------------------------------

// Path joining as the platform does it: a rooted second part replaces the first.
std::string JoinPath(std::string_view root, std::string_view relative) {
  if (relative.empty()) return std::string(root);
  if (root.empty() || relative.front() == '/') return std::string(relative);
  std::string path(root);
  if (path.back() != '/') path += '/';
  path += relative;
  return path;
}

// The directory part of a path: none for an empty path or the root itself, "" for a bare
// file name (the current directory).
std::optional<std::string> ParentOf(std::string_view path) {
  // Examples: "/a//b" gives "/a" because repeated slashes are trimmed, "/a" gives "/", "a/b/"
  // gives "a/b", and "///" gives no value.
  if (path.empty()) return std::nullopt;
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  std::size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  // Trimming reached the start, so the slashes found are the leading ones: a path made of slashes
  // alone is the root and has no parent, while "/a" still has the root as its parent.
  if (end == 0) {
    if (path.find_first_not_of('/') == std::string_view::npos) return std::nullopt;
    return std::string("/");
  }
  return std::string(path.substr(0, end));
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Uses stat, which follows symbolic links, so a link is judged by what it points to and a link to
// nothing counts as absent in both IsFile and IsDirectory.
bool StatPath(const std::string& path, struct stat& st) { return !path.empty() && ::stat(path.c_str(), &st) == 0; }

// Whether something that is not a directory exists at the path.
bool IsFile(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

// ---- Errors ------------------------------------------------------------------------------

enum class PathKind { File, Directory };

std::int32_t HResultOf(int error) { return System::IO::HResultFromErrno(error); }

// Must be given errno as saved right after the failing call, since the ENOENT branch makes system
// calls of its own. `kind` matters for ENOENT alone: with Directory, the result is
// DirectoryNotFoundException even when the parent exists.
[[noreturn]] void ThrowIoError(int error, const std::string& path, PathKind kind = PathKind::File) {
  switch (error) {
    case ENOENT: {
      const auto parent = ParentOf(path);
      // An empty parent means a bare file name, whose directory is the current one and is taken to
      // exist. For "/a/b/c.txt" with "/a/b" missing this is false, and the error names a missing
      // directory instead of a missing file.
      const bool directoryThere = parent && (parent->empty() || IsDirectory(*parent));
      if (kind == PathKind::File && directoryThere)
        throw System::FileNotFoundException("Could not find file '" + path + "'.", Code(0x80070002u));
      throw System::DirectoryNotFoundException("Could not find a part of the path '" + path + "'.", Code(0x80070003u));
    }
    case ENOTDIR:
      throw System::DirectoryNotFoundException("Could not find a part of the path '" + path + "'.", Code(0x80070003u));
    case EACCES:
    case EPERM: {
      System::UnauthorizedAccessException denied("Access to the path '" + path + "' is denied.");
      // The exception is built from the message alone, so its result code is set separately before
      // the throw.
      denied.SetHResult(HResultOf(error));
      throw denied;
    }
    default:
      throw System::IOException(std::string(error == 0 ? "Unknown error" : std::strerror(error)) + " : '" + path + "'",
                                HResultOf(error));
  }
}

// Compares as unsigned because these labels do not fit a signed 32-bit value. The not-found codes
// 0x80070002 and 0x80070003 are not listed: HandleIoException absorbs those failures by exception
// type before it asks here.
bool IsAbsorbedCode(std::int32_t hresult) {
  switch (static_cast<std::uint32_t>(hresult)) {
    case 0x80070000u:
    case 0x80070005u:
    case 0x8007000Eu:
    case 0x80070020u:
    case 0x80070027u:
    case 0x80070070u:
      return true;
    default:
      return false;
  }
}

// ---- Reading -----------------------------------------------------------------------------

FileUtility::Bytes ReadAllBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowIoError(errno, path);
  // Closes the descriptor on the normal return and also when ThrowIoError leaves the read loop.
  // The errno value is already passed as an argument by then, so close cannot disturb it.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // One byte more than the size, so the end is seen without growing; read to the end rather
  // than to the size, as files may grow and some report no size.
  const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  // A 100-byte file gets a 101-byte buffer: the first read can take all 100 bytes, and the second,
  // with one byte of room, returns 0 and ends the loop without a resize.
  FileUtility::Bytes bytes(sized ? static_cast<std::size_t>(st.st_size) + 1 : 65536);
  std::size_t used = 0;
  for (;;) {
    // The buffer must have room before each read: a read of zero bytes returns 0, which the loop
    // would take for the end of the file and cut the data short.
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n > 0) {
      used += static_cast<std::size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ThrowIoError(errno, path);
    }
  }
  // Drops the unused tail, which is at least the one spare byte when the file kept its size.
  bytes.resize(used);
  return bytes;
}

// UTF-8 text: the byte-order mark skipped, ill-formed sequences replaced by U+FFFD.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t pos = 0;
  // Moves `at` past one decoded sequence and tells whether it was well formed. DecodeAt yields
  // U+FFFD for bad input, but a real U+FFFD in the text decodes to the same value, so the source
  // bytes are compared with EF BF BD to tell the two apart.
  const auto wellFormedAt = [&text](std::size_t& at) {
    const std::size_t start = at;
    const char32_t cp = System::Utf::DecodeAt(text, at);
    return cp != 0xFFFD || text.substr(start, at - start) == "\xEF\xBF\xBD";
  };
  // First pass looks for the first ill-formed sequence without building any output; text that has
  // none is returned as one plain copy. ASCII bytes skip the decoder.
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t next = pos;
    // Works on a copy of the position, so `pos` still points at the start of the bad sequence and
    // the second pass can replace it.
    if (!wellFormedAt(next)) break;
    pos = next;
  }
  if (pos >= text.size()) return std::string(text);
  // Everything before `pos` is known to be well formed and is copied in one piece; only the rest
  // is decoded again.
  std::string out(text.substr(0, pos));
  while (pos < text.size()) {
    const std::size_t start = pos;
    if (wellFormedAt(pos)) {
      out.append(text.substr(start, pos - start));
    } else {
      // One replacement character stands for each stretch DecodeAt steps over as ill-formed, so
      // the output can be longer than the input.
      out.append("\xEF\xBF\xBD");
    }
  }
  return out;
}

// ---- Writing -----------------------------------------------------------------------------

// Renames without replacing an existing target. False with errno set when it did not
// rename: EEXIST when the target exists, EXDEV across file systems, or another failure.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL and ENOSYS say that the file system or the kernel does not support the no-replace flag.
  // Other errors, EEXIST and EXDEV among them, are real answers and go to the caller through
  // errno.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing: link the new name, drop the old one.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  // link also fails with EEXIST when the target exists, which gives the caller the same answer as
  // renameat2. Only EPERM and ENOTSUP, meaning that hard links are not available, lead on to the
  // last method.
  if (errno != EPERM && errno != ENOTSUP) return false;
  // Nor link: check, then rename (a narrow race remains on such file systems).
  if (IsFile(to)) {
    // The stat inside IsFile succeeded and so left no useful errno; setting it here lets callers
    // see an occupied target the same way whichever method found it.
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// One file being written: a private temporary file next to the target, renamed onto it
// when everything is written (the target is never seen half-written). A target that exists
// and is not a regular file (a device, a symbolic link) is written in place.
class FileWriter {
 public:
  explicit FileWriter(std::string path) : path_(std::move(path)) {
    struct stat st {};
    // Uses lstat rather than stat, so a symbolic link is seen as a link and not as the file behind
    // it. Renaming over a link would replace the link itself; writing in place keeps it.
    const bool exists = ::lstat(path_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
      OpenInPlace();
      return;
    }
    const auto parent = ParentOf(path_);
    // The temporary file must be in the target's own directory, because rename works only within
    // one file system. A bare file name has an empty parent, which becomes ".".
    const std::string directory = parent && !parent->empty() ? *parent : std::string(".");
    // The temporary name adds a dot, the process id, a counter and ".tmp" to this one, so a target
    // name near the file system's length limit could not be used whole.
    const std::string name = FileNameOf(path_).substr(0, 200);
    // Shared by the writers of all threads in the process, while the process id in the name
    // separates processes. Relaxed order is enough, as only the uniqueness of the number matters.
    static std::atomic<std::uint64_t> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      // For "/d/a.txt" in process 42 with the counter at 0 this gives "/d/.a.txt.42-0.tmp". The
      // check on the last character avoids a double slash when the directory is "/".
      temporary_ = directory + (directory.back() == '/' ? "." : "/.") + name + "." + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1, std::memory_order_relaxed)) + ".tmp";
      // O_EXCL makes open fail on a name that is already there, such as a leftover of an earlier
      // process with the same id, instead of writing into it. The loop then tries the next counter
      // value.
      fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) break;
      const int error = errno;
      if (error == EEXIST) continue;
      // An empty `temporary_` is how Commit and the destructor recognise in-place writing, so it
      // must be cleared before OpenInPlace takes over.
      temporary_.clear();
      // A directory that refuses new files may still hold a writable file: write that in place.
      if (exists && (error == EACCES || error == EPERM)) {
        OpenInPlace();
        return;
      }
      ThrowIoError(error, path_);
    }
    // Reached with no descriptor only when every attempt met an existing name.
    if (fd_ < 0) {
      temporary_.clear();
      ThrowIoError(EEXIST, path_);
    }
    // The rename puts a new file in the old one's place, so the old permission bits are copied to
    // it; otherwise a replaced file would get the default mode. A failure here is ignored and the
    // write goes on.
    if (exists) (void)::fchmod(fd_, st.st_mode & 07777);
  }

  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Abandons an unfinished write: the temporary file goes, the target stays as it was.
  ~FileWriter() {
    // After a successful Commit both fields are reset and nothing happens here. After a refused or
    // failed rename the descriptor is already closed, but the temporary name is still set and the
    // file is removed.
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }

  void Write(std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
      // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
      // interrupted call is repeated with the same range.
      const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
      if (n >= 0) {
        done += static_cast<std::size_t>(n);
      } else if (errno != EINTR) {
        ThrowIoError(errno, path_);
      }
    }
  }

  // Closes the file and puts it in place. With `replace` off, an existing target is left
  // as it is and the result is false.
  bool Commit(bool replace = true) {
    // The field is cleared before close, so that the destructor cannot close the same number again
    // if this throws; another thread may have been given that number by then.
    const int fd = fd_;
    fd_ = -1;
    // close can report a write error that was held back until now, so it is checked before the
    // rename puts the file in place. EINTR is let through because Linux has released the
    // descriptor even then.
    if (::close(fd) != 0 && errno != EINTR) ThrowIoError(errno, path_);
    // In-place writing has already put the bytes into the target, so there is nothing to rename
    // and `replace` plays no part.
    if (temporary_.empty()) return true;
    if (replace) {
      if (::rename(temporary_.c_str(), path_.c_str()) != 0) ThrowIoError(errno, path_);
    } else if (!RenameWithoutReplacing(temporary_, path_)) {
      if (errno != EEXIST) ThrowIoError(errno, path_);
      // `temporary_` stays set on purpose: the destructor then deletes the file that was not used.
      return false;
    }
    // The temporary name no longer exists after the rename; clearing it keeps the destructor from
    // trying to unlink it.
    temporary_.clear();
    return true;
  }

  const std::string& Path() const { return path_; }

 private:
  void OpenInPlace() {
    // O_TRUNC empties an existing file at the moment of opening, before the first Write.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) ThrowIoError(errno, path_);
  }

  std::string path_;
  // Path of the temporary file while one is waiting to be renamed; empty when writing in place and
  // after a successful Commit.
  std::string temporary_;
  // Open descriptor, owned by this object; -1 before opening and from the start of Commit on.
  int fd_ = -1;
};

// Moves a file without replacing an existing destination. False when it is occupied.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (RenameWithoutReplacing(from, to)) return true;
  // Saved at once, since the IsFile call below runs stat and may change errno.
  const int error = errno;
  if (error == EEXIST) return false;
  // Picks the path for the message: if the source is still there, the trouble is put down to the
  // destination, otherwise to the source.
  if (error != EXDEV) ThrowIoError(error, IsFile(from) ? to : from);
  // Another file system: copy next to the destination, put the copy in place if the
  // destination is still free, then drop the source.
  FileWriter writer(to);
  // Holds the whole file in memory while copying, so the cost of a move across file systems grows
  // with the file's size.
  writer.Write(ReadAllBytes(from));
  // On a refusal the source has not been touched, and the writer's destructor removes the copy.
  if (!writer.Commit(false)) return false;
  // The source goes last: if this fails, the file exists in both places rather than in neither.
  if (::unlink(from.c_str()) != 0) ThrowIoError(errno, from);
  return true;
}

// ---- Parent directories --------------------------------------------------------------------

// Makes sure the parent directory of an absolute target exists. False (with the error
// logged) when the path has no parent.
bool PrepareParentDirectory(const std::string& absolutePath) {
  const auto parent = ParentOf(absolutePath);
  if (!parent) {
    Log::Error(NoParentDirectory + absolutePath);
    return false;
  }
  // The path is already resolved, so Global is passed to keep a root from being added again. The
  // result of CreateDirectory is not examined: after an absorbed failure this still returns true,
  // and opening the target then reports the problem.
  if (!parent->empty() && !FileUtility::DirectoryExists(*parent, TargetDirectory::Global))
    FileUtility::CreateDirectory(*parent, TargetDirectory::Global);
  return true;
}

// Runtime exceptions give their fuller ToString text; other standard exceptions have only what().
std::string Describe(const std::exception& failure) {
  if (const auto* runtime = dynamic_cast<const System::Exception*>(&failure)) return runtime->ToString();
  return failure.what();
}

}  // namespace

// ---- Paths -------------------------------------------------------------------------------

std::string FileUtility::GetGlobalPathToFile(std::string_view relativePath, TargetDirectory targetDirectory) {
  switch (targetDirectory) {
    case TargetDirectory::Global:
      return std::string(relativePath);
    case TargetDirectory::DataPath:
      return JoinPath(Engine::Application::DataPath(), relativePath);
    case TargetDirectory::PersistentDataPath:
      return JoinPath(Engine::Application::PersistentDataPath(), relativePath);
    case TargetDirectory::Cache:
      return JoinPath(Engine::Application::TemporaryCachePath(), relativePath);
    case TargetDirectory::StreamingAssets:
      // The part before "!" names the package file and the part after it the entry inside, so
      // "x.json" ends up as ".../assets/x.json" within the package. The result is a URL for the
      // Java bridge, not a path for the POSIX calls.
      return JoinPath("jar:file://" + Engine::Application::DataPath() + "!/assets", relativePath);
  }
  // Reached for a value that has no case above. ReadTextFile and DeleteFile catch only IOException
  // and let this one out, while operations that catch everything absorb it.
  throw System::ArgumentOutOfRangeException("targetDirectory");
}

std::string FileUtility::GetFilePathInBaseApk(std::string_view path) {
  // Every run of [A-Za-z0-9_.] right after a '/' and right before ".apk" becomes "base";
  // the longest such run wins, as a greedy match does.
  const auto isNameChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
  };
  constexpr std::string_view suffix = ".apk";
  std::string result;
  std::size_t copied = 0;
  // Starts at 1 because a run needs a '/' before it, which is looked up at `start - 1`.
  std::size_t start = 1;
  while (start <= path.size()) {
    if (path[start - 1] != '/') {
      ++start;
      continue;
    }
    std::size_t runEnd = start;
    while (runEnd < path.size() && isNameChar(path[runEnd])) ++runEnd;
    // The last position in the run (or at its end) that ".apk" follows.
    std::size_t matchEnd = std::string_view::npos;
    // Goes from the end of the run back to its start, so the first hit is the longest run. Dots
    // belong to the run, hence ".apk" itself is usually inside it: in
    // "/data/app/split_config.arm64.apk!/assets/x" the run covers positions 10 to 31 and the match
    // is at 28.
    for (std::size_t e = runEnd + 1; e-- > start;) {
      if (path.substr(e, suffix.size()) == suffix) {
        matchEnd = e;
        break;
      }
    }
    if (matchEnd == std::string_view::npos) {
      // No match: continue at the end of the run, as there is no '/' inside it. An empty run moves
      // on by one so that the loop always advances.
      start = runEnd > start ? runEnd : start + 1;
      continue;
    }
    // In the example above this appends "/data/app/" and then "base"; `copied` becomes 28, so the
    // tail ".apk!/assets/x" follows later and gives "/data/app/base.apk!/assets/x".
    result.append(path.substr(copied, start - copied));
    result.append("base");
    copied = matchEnd;
    start = matchEnd > start ? matchEnd : start + 1;
  }
  // A match lies at position 1 or later, so 0 can only mean that nothing was replaced.
  if (copied == 0) return std::string(path);
  result.append(path.substr(copied));
  return result;
}

// ---- Queries -----------------------------------------------------------------------------

bool FileUtility::FileExists(std::string_view relativePath, TargetDirectory targetDirectory) {
  const std::string path = GetGlobalPathToFile(relativePath, targetDirectory);
  // The data path may name a split package that does not hold the asset, so the same entry is
  // looked for in the base package before giving up. A path without a package name to replace is
  // simply probed twice.
  if (targetDirectory == TargetDirectory::StreamingAssets)
    return AndroidStreamingAssetsFileExists(path) || AndroidStreamingAssetsFileExists(GetFilePathInBaseApk(path));
  return IsFile(path);
}

bool FileUtility::DirectoryExists(std::string_view relativePath, TargetDirectory targetDirectory) {
  return IsDirectory(GetGlobalPathToFile(relativePath, targetDirectory));
}

// ---- Reading -----------------------------------------------------------------------------

std::optional<FileUtility::Bytes> FileUtility::ReadBinaryFile(std::string_view relativePath,
                                                              TargetDirectory targetDirectory) {
  try {
    const std::string path = GetGlobalPathToFile(relativePath, targetDirectory);
    if (targetDirectory == TargetDirectory::StreamingAssets) {
      // The probe opens the asset and reads one character, and the actual read then opens a new
      // stream, so nothing is lost from the start of the data.
      if (AndroidStreamingAssetsFileExists(path)) return ReadAndroidStreamingAssetBinaryFile(path);
      const std::string basePath = GetFilePathInBaseApk(path);
      if (AndroidStreamingAssetsFileExists(basePath)) return ReadAndroidStreamingAssetBinaryFile(basePath);
      return std::nullopt;
    }
    // A missing file is an ordinary answer here, given without raising an exception.
    if (!IsFile(path)) return std::nullopt;
    return ReadAllBytes(path);
  } catch (...) {
    // Returns for an absorbed failure, and control goes on to the empty result below; for the
    // others it throws from inside this handler, straight to the caller.
    HandleIoException(std::current_exception());
  }
  return std::nullopt;
}

std::optional<std::string> FileUtility::ReadTextFile(std::string_view relativePath, TargetDirectory targetDirectory) {
  try {
    const std::string path = GetGlobalPathToFile(relativePath, targetDirectory);
    if (targetDirectory == TargetDirectory::StreamingAssets) {
      // Text assets bypass DecodeUtf8: the Java reader does the decoding and line ends are
      // normalised, so the same file can read differently here than from disk.
      if (AndroidStreamingAssetsFileExists(path)) return ReadAndroidStreamingAssetTextFile(path);
      const std::string basePath = GetFilePathInBaseApk(path);
      if (AndroidStreamingAssetsFileExists(basePath)) return ReadAndroidStreamingAssetTextFile(basePath);
      return std::nullopt;
    }
    if (!IsFile(path)) return std::nullopt;
    return DecodeUtf8(ReadAllBytes(path));
  } catch (const System::IOException&) {
    HandleIoException(std::current_exception());
  }
  return std::nullopt;
}

// ---- Writing -----------------------------------------------------------------------------

bool FileUtility::WriteBinaryFile(std::string_view relativePath, std::span<const std::uint8_t> data,
                                  TargetDirectory targetDirectory) {
  if (targetDirectory == TargetDirectory::StreamingAssets) {
    Log::Error(WriteStreamingAssetsRefusal);
    return false;
  }
  try {
    const std::string path = GetGlobalPathToFile(relativePath, targetDirectory);
    // Must come before the FileWriter, whose constructor already creates a file in that directory.
    if (!PrepareParentDirectory(path)) return false;
    FileWriter writer(path);
    writer.Write(data);
    // Without this call the writer's destructor would discard the data. If it throws, the writer
    // is destroyed while unwinding, so the temporary file is gone before the handler below runs.
    writer.Commit();
    return true;
  } catch (...) {
    HandleIoException(std::current_exception());
  }
  return false;
}

bool FileUtility::WriteTextFile(std::string_view relativePath, std::string_view text, TargetDirectory targetDirectory) {
  return WriteBinaryFile(relativePath,
                         std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                         targetDirectory);
}

bool FileUtility::WriteBinaryFileAsync(std::string_view relativePath, Bytes data, TargetDirectory targetDirectory,
                                       WriteCompleted callback) {
  if (targetDirectory == TargetDirectory::StreamingAssets) {
    Log::Error(WriteStreamingAssetsRefusal);
    return false;
  }
  try {
    const std::string path = GetGlobalPathToFile(relativePath, targetDirectory);
    // As with the refusal above, false here means that nothing was queued and the callback is not
    // called.
    if (!PrepareParentDirectory(path)) return false;
    // Built on the calling thread, so a failure to open shows in the return value. The shared
    // pointer lets the work item be copied although FileWriter cannot be.
    auto writer = std::make_shared<FileWriter>(path);
    auto bytes = std::make_shared<Bytes>(std::move(data));
    System::Threading::ThreadPool::QueueUserWorkItem(
        [writer = std::move(writer), bytes = std::move(bytes), callback = std::move(callback)]() mutable {
          bool written = false;
          try {
            writer->Write(*bytes);
            writer->Commit();
            // Set only after Commit has returned, so a failed close or rename also reports false.
            written = true;
          } catch (...) {
            try {
              // Absorbed failures end silently with `written` still false. One that is rethrown is
              // caught just below and logged, so that it does not leave the work item.
              HandleIoException(std::current_exception());
            } catch (const std::exception& failure) {
              Log::ErrorFormat("Writing the file '{0}' failed: {1}", writer->Path(), Describe(failure));
            }
          }
          // Gives up the writer and the buffer before the callback, so that after a failure the
          // temporary file can be removed before the caller's code runs.
          writer.reset();
          bytes.reset();
          // The callback is optional, and calling an empty std::function would throw.
          if (callback) callback(written);
        });
    return true;
  } catch (...) {
    HandleIoException(std::current_exception());
  }
  return false;
}

bool FileUtility::WriteTextFileAsync(std::string_view relativePath, std::string_view text,
                                     TargetDirectory targetDirectory, WriteCompleted callback) {
  // Copies the text into its own buffer, so the caller's string need not outlive this call.
  return WriteBinaryFileAsync(relativePath, Bytes(text.begin(), text.end()), targetDirectory, std::move(callback));
}

// ---- Directories and moves ---------------------------------------------------------------

bool FileUtility::CreateDirectory(std::string_view relativePath, TargetDirectory targetDirectory) {
  if (targetDirectory == TargetDirectory::StreamingAssets) {
    Log::Error(ModifyStreamingAssetsRefusal);
    return false;
  }
  try {
    const std::string path = GetGlobalPathToFile(relativePath, targetDirectory);
    if (IsDirectory(path)) return true;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // An error does not count if the directory is there in the end, for example because another
    // thread created it meanwhile. PathKind::Directory keeps a not-found error from being reported
    // as a missing file.
    if (error && !IsDirectory(path)) ThrowIoError(error.value(), path, PathKind::Directory);
    return true;
  } catch (...) {
    HandleIoException(std::current_exception());
  }
  return false;
}

bool FileUtility::DeleteFile(std::string_view relativePath, TargetDirectory targetDirectory) {
  if (targetDirectory == TargetDirectory::StreamingAssets) {
    Log::Error(ModifyStreamingAssetsRefusal);
    return false;
  }
  try {
    const std::string path = GetGlobalPathToFile(relativePath, targetDirectory);
    // Nothing to delete counts as success. A directory at this path is not a file to IsFile, so it
    // is left alone and the result is true as well.
    if (!IsFile(path)) return true;
    // ENOENT means that someone else removed the file after the check, which is the wanted
    // outcome.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowIoError(errno, path);
    return true;
  } catch (const System::IOException&) {
    HandleIoException(std::current_exception());
  }
  return false;
}

bool FileUtility::DeleteDirectory(std::string_view relativePath, TargetDirectory targetDirectory) {
  if (targetDirectory == TargetDirectory::StreamingAssets) {
    Log::Error(ModifyStreamingAssetsRefusal);
    return false;
  }
  try {
    const std::string path = GetGlobalPathToFile(relativePath, targetDirectory);
    if (!IsDirectory(path)) return true;
    std::error_code error;
    // Stops at an error with part of the tree possibly gone already. IsDirectory follows symbolic
    // links but remove_all does not: for a link to a directory, the link is removed and the
    // directory behind it stays.
    std::filesystem::remove_all(path, error);
    if (error) ThrowIoError(error.value(), path, PathKind::Directory);
    return true;
  } catch (...) {
    HandleIoException(std::current_exception());
  }
  return false;
}

bool FileUtility::MoveFile(std::string_view oldRelativePath, std::string_view newRelativePath,
                           TargetDirectory targetDirectory) {
  if (targetDirectory == TargetDirectory::StreamingAssets) {
    Log::Error(ModifyStreamingAssetsRefusal);
    return false;
  }
  try {
    const std::string from = GetGlobalPathToFile(oldRelativePath, targetDirectory);
    const std::string to = GetGlobalPathToFile(newRelativePath, targetDirectory);
    if (!IsFile(from)) return false;
    // An early test that reports the usual case before any parent directory is created. It does
    // not see a directory at the destination; the move itself refuses that.
    if (IsFile(to)) {
      Log::Error("Cannot move file to the occupied path.");
      return false;
    }
    if (!PrepareParentDirectory(to)) return false;
    if (!MoveWithoutReplacing(from, to)) {
      // Taken between the check and the move: still never overwritten.
      Log::Error("Cannot move file to the occupied path.");
      return false;
    }
    return true;
  } catch (...) {
    HandleIoException(std::current_exception());
  }
  return false;
}

// ---- Text helpers ------------------------------------------------------------------------

std::string FileUtility::CombinePath(std::span<const std::string_view> parts) {
  // Unlike JoinPath, a later part that starts with "/" does not replace what came before: "a" and
  // "/b" give "a//b".
  std::string path;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty()) continue;
    path.append(part);
    // The test looks at the position, not at what follows, so "a" followed by an empty last part
    // gives "a/".
    if (i + 1 < parts.size() && !part.ends_with(DirectorySeparatorString)) path.append(DirectorySeparatorString);
  }
  return path;
}

std::string FileUtility::CombinePath(std::initializer_list<std::string_view> parts) {
  return CombinePath(std::span<const std::string_view>(parts.begin(), parts.size()));
}

std::string FileUtility::FixPathFileProtocol(std::string_view path) {
  if (path.find("://") != std::string_view::npos) return std::string(path);
  return std::string(FileProtocol) + std::string(path);
}

std::int32_t FileUtility::GetHResultFromErrorCode(std::int32_t errorCode) {
  // Places the code in the low bits: 2 becomes 0x80070002. A value that already has the prefix is
  // not changed.
  return Code(static_cast<std::uint32_t>(errorCode) | 0x80070000u);
}

std::int32_t FileUtility::GetErrorCodeFromHresult(std::int32_t hResult) {
  // Undoes GetHResultFromErrorCode only for values with the 0x8007 prefix: 0x80070002 gives 2, but
  // 0x80004005 gives 0x00074005, which is no plain error code.
  return Code(static_cast<std::uint32_t>(hResult) ^ 0x80070000u);
}

bool FileUtility::HandleIoException(const std::exception_ptr& failure) {
  if (!failure) return false;
  // Rethrowing is the way to find the type behind an exception_ptr. The two not-found clauses must
  // stay ahead of the IOException clause, whose code test does not accept 0x80070002 or
  // 0x80070003.
  try {
    std::rethrow_exception(failure);
  } catch (const System::UnauthorizedAccessException&) {
    return false;
  } catch (const System::DirectoryNotFoundException&) {
    return false;
  } catch (const System::FileNotFoundException&) {
    return false;
  } catch (const System::IOException& io) {
    if (IsAbsorbedCode(io.HResult())) return false;
    // A bare throw passes on the exception being handled with its full type, where throwing `io`
    // would copy it as a plain IOException.
    throw;
  } catch (...) {
    return false;
  }
}

// ---- Android streaming assets ------------------------------------------------------------

bool FileUtility::AndroidStreamingAssetsFileExists(const std::string& path) {
  try {
    Android::AndroidJavaObject url("java.net.URL", path);
    Android::AndroidJavaObject stream = url.Call<Android::AndroidJavaObject>("openStream");
    if (!stream) {
      url.Dispose();
      return false;
    }
    Android::AndroidJavaObject reader("java.io.InputStreamReader", stream);
    // read gives -1 at the end of the stream, so an asset without a single character is reported
    // as absent.
    const bool exists = reader.Call<std::int32_t>("read") != -1;
    reader.Dispose();
    stream.Dispose();
    url.Dispose();
    return exists;
  } catch (...) {
    // An asset that cannot be opened shows up as an exception, so in this probe a failure simply
    // means no.
    return false;
  }
}

FileUtility::Bytes FileUtility::ReadAndroidStreamingAssetBinaryFile(const std::string& path) {
  Android::AndroidJavaObject url("java.net.URL", path);
  Android::AndroidJavaObject stream = url.Call<Android::AndroidJavaObject>("openStream");
  // available() is only what can be read without blocking: a size hint, not the size.
  const std::int32_t available = stream.Call<std::int32_t>("available");
  Bytes bytes;
  // A negative hint would turn into a huge size when cast, so it is raised to 0 first.
  bytes.reserve(static_cast<std::size_t>(std::max(available, 0)));
  // Keeps each transfer between 8 KiB and 1 MiB whatever the hint says: 100 gives 8192, and
  // 5000000 gives 1048576.
  const std::int32_t chunk = std::clamp(available, 8192, 1 << 20);
  Android::JavaByteArray buffer(static_cast<std::size_t>(chunk));
  for (;;) {
    const std::int32_t n = stream.Call<std::int32_t>("read", buffer, 0, chunk);
    if (n < 0) break;
    if (n == 0) {
      // A stream that answers a read with nothing: go on byte by byte until its end.
      const std::int32_t b = stream.Call<std::int32_t>("read");
      if (b < 0) break;
      bytes.push_back(static_cast<std::uint8_t>(b));
      continue;
    }
    const auto data = buffer.Bytes();
    // Only the first `n` bytes belong to this read; the rest of the buffer may hold data from an
    // earlier one.
    bytes.insert(bytes.end(), data.begin(), data.begin() + n);
  }
  url.Dispose();
  stream.Dispose();
  return bytes;
}

std::string FileUtility::ReadAndroidStreamingAssetTextFile(const std::string& path) {
  Android::AndroidJavaObject url("java.net.URL", path);
  Android::AndroidJavaObject stream = url.Call<Android::AndroidJavaObject>("openStream");
  Android::AndroidJavaObject streamReader("java.io.InputStreamReader", stream);
  Android::AndroidJavaObject bufferedReader("java.io.BufferedReader", streamReader);
  std::string text;
  // The loop tests whether there is a line, not whether it has text: a blank line is a present but
  // empty string and is kept, and only the missing value at the end of the stream stops it.
  // "a\r\n\r\nb" becomes "a\n\nb\n".
  while (auto line = bufferedReader.Call<std::optional<std::string>>("readLine")) {
    text.append(*line);
    text.push_back('\n');
  }
  url.Dispose();
  stream.Dispose();
  streamReader.Dispose();
  bufferedReader.Dispose();
  return text;
}

}  // namespace Velmarin::Utility
