/*
 * Keeps one process-wide list of strings that is appended to in call order and searched by linear
 * scans returning copies.
 */
#include "tests/Support/Journal.h"

#include <utility>

namespace Velmarin::Testing {

std::vector<std::string>& Journal() {
  // Built on the first call, so recording works even during static initialization.
  static std::vector<std::string> journal;
  return journal;
}

void Record(std::string entry) { Journal().push_back(std::move(entry)); }

std::vector<std::string> JournalWith(std::string_view part) {
  std::vector<std::string> found;
  for (const auto& entry : Journal()) {
    if (entry.find(part) != std::string::npos) found.push_back(entry);
  }
  return found;
}

std::vector<std::string> JournalOf(std::string_view prefix) {
  std::vector<std::string> entries;
  for (const std::string& entry : Journal()) {
    // With "start ", the entry "start Consent" yields "Consent".
    if (entry.starts_with(prefix)) entries.push_back(entry.substr(prefix.size()));
  }
  return entries;
}

}  // namespace Velmarin::Testing
