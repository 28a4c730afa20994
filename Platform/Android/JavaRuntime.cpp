/*
 * Keeps a process-wide count of live references and a bounded journal of released class names,
 * both in one function-local static behind a single mutex. Creation only raises the count; release
 * lowers it and adds to the journal.
 */
#include "Platform/Android/JavaRuntime.h"

#include <deque>
#include <mutex>

#include "Platform/Android/JavaInstance.h"

namespace Android {

namespace {
struct References {
  std::mutex mutex;
  std::size_t live = 0;
  std::deque<std::string> released;
};

References& State() {
  static References state;
  return state;
}
}  // namespace

void JavaRuntime::ReferenceCreated(const JavaInstance&) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  ++s.live;
}

void JavaRuntime::ReferenceReleased(const JavaInstance& instance) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // An unmatched release leaves the count at 0 instead of wrapping the unsigned value; its class
  // name is still journalled.
  if (s.live > 0) --s.live;
  if (s.released.size() >= ReleaseJournalCapacity) s.released.pop_front();
  s.released.push_back(instance.ClassName());
}

std::size_t JavaRuntime::LiveReferenceCount() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.live;
}

std::vector<std::string> JavaRuntime::ReleasedReferences() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return {s.released.begin(), s.released.end()};
}

void JavaRuntime::ClearReleasedReferences() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.released.clear();
}

}  // namespace Android
