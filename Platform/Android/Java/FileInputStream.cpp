/*
 * Backs a Java input stream with a POSIX file descriptor and turns system errors into Java
 * exceptions. The object owns fd_, where -1 means closed; Available and the buffer Read check it
 * first and leave errors to Fail, which always throws.
 */
#include "Platform/Android/Java/FileInputStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

FileInputStream::FileInputStream(std::string className, const std::string& path)
    : InputStream(std::move(className)), path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw AndroidJavaException("java.io.FileNotFoundException", path + " (" + std::strerror(errno) + ")");
  struct stat st {};
  // Opening a directory read-only succeeds, so it needs its own check. The descriptor is closed by
  // hand because the destructor does not run when a constructor throws.
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw AndroidJavaException("java.io.FileNotFoundException", path + " (Is a directory)");
  }
}

FileInputStream::~FileInputStream() { Close(); }

void FileInputStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close, such as the destructor's, do nothing instead of closing a number the
  // system may have reused.
  fd_ = -1;
}

void FileInputStream::Fail(int error) const {
  if (fd_ < 0) throw AndroidJavaException("java.io.IOException", "Stream Closed");
  throw AndroidJavaException("java.io.IOException", std::strerror(error));
}

std::int32_t FileInputStream::Available() {
  if (fd_ < 0) Fail(EBADF);
  struct stat st {};
  const off_t position = ::lseek(fd_, 0, SEEK_CUR);
  if (position < 0 || ::fstat(fd_, &st) != 0) Fail(errno);
  // A position past the end gives 0, and 3 GiB left is reported as 2147483647.
  const auto left = std::max<std::int64_t>(0, static_cast<std::int64_t>(st.st_size) - position);
  return static_cast<std::int32_t>(std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t FileInputStream::Read() {
  std::uint8_t b = 0;
  const std::int32_t n = Read(&b, 1);
  // The byte is unsigned, so 0xFF returns 255 and cannot be mistaken for the end marker -1.
  return n <= 0 ? -1 : b;
}

std::int32_t FileInputStream::Read(std::uint8_t* buffer, std::int32_t length) {
  if (fd_ < 0) Fail(EBADF);
  if (length <= 0) return 0;
  // One call may return fewer bytes than asked for, so only -1 means the end of the file.
  const auto wanted = static_cast<std::size_t>(std::min(length, MaximumReadLength));
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, wanted);
    if (n > 0) return static_cast<std::int32_t>(n);
    if (n == 0) return -1;
    // A read interrupted by a signal is tried again; other errors throw.
    if (errno != EINTR) Fail(errno);
  }
}

void FileInputStream::Register(JavaClassRegistry& registry) {
  JavaClass file("java.io.FileInputStream", "java.io.InputStream");
  file.AddConstructor({JavaTypeRef::String()}, [](JavaArguments args) -> std::shared_ptr<JavaInstance> {
    const auto* path = args[0].AsString();
    if (!path) throw AndroidJavaException("java.lang.NullPointerException", "");
    return std::make_shared<FileInputStream>("java.io.FileInputStream", *path);
  });
  registry.Register(std::move(file));
  registry.Register(JavaClass(PackageEntryClassName, "java.io.InputStream"));
}

}  // namespace Android::Java
