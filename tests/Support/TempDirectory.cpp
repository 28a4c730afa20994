/*
 * Creates a uniquely named directory on construction and deletes it with its contents on
 * destruction.
 */
#include "tests/Support/TempDirectory.h"

#include <atomic>
#include <random>
#include <string>
#include <unistd.h>

namespace Velmarin::Testing {

TempDirectory::TempDirectory() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("velmarin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                             std::to_string(rd() % 100000));
    std::error_code ec;
    // False for a name that already exists, so the loop tries another and never adopts a foreign
    // directory.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
}

TempDirectory::~TempDirectory() {
  // The error_code overload reports failures without throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace Velmarin::Testing
