#pragma once
// A byte stream over a file: java.io.FileInputStream, and the stream of an entry of the
// application package (which this stand-in keeps as a directory, see `Url`).
//
// A read delivers at most `MaximumReadLength` bytes per call, as a stream over an
// inflating or buffered source does; `available()` is the number of bytes left.

#include <cstdint>
#include <string>

#include "Platform/Android/Java/InputStream.h"

namespace Android::Java {

class FileInputStream : public InputStream {
 public:
  static constexpr std::int32_t MaximumReadLength = 64 * 1024;
  // The Java class of a package entry's stream.
  static constexpr const char* PackageEntryClassName = "java.util.zip.ZipFile$ZipFileInputStream";

  // Opens the file for reading; a missing, unreadable or directory path throws
  // "java.io.FileNotFoundException: {path} ({reason})".
  FileInputStream(std::string className, const std::string& path);
  ~FileInputStream() override;

  std::int32_t Available() override;
  std::int32_t Read() override;
  std::int32_t Read(std::uint8_t* buffer, std::int32_t length) override;
  void Close() override;

  static void Register(JavaClassRegistry& registry);

 private:
  [[noreturn]] void Fail(int error) const;

  std::string path_;
  int fd_ = -1;
};

}  // namespace Android::Java
