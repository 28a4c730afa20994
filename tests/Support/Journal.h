#pragma once
// One journal per test executable: test doubles write what happens to them into it
// ("mediation.Prepare(level)", "start Consent"), tests read it back in order. A fixture
// clears it at its start and end.

#include <string>
#include <string_view>
#include <vector>

namespace Velmarin::Testing {

std::vector<std::string>& Journal();
void Record(std::string entry);
// The entries that contain `part`, in order.
std::vector<std::string> JournalWith(std::string_view part);
// The entries that start with `prefix` ("start "), without it.
std::vector<std::string> JournalOf(std::string_view prefix);

}  // namespace Velmarin::Testing
