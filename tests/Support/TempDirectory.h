#pragma once
// A fresh directory under the system's temporary directory, removed at the end of the test.

#include <filesystem>

namespace Velmarin::Testing {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace Velmarin::Testing
