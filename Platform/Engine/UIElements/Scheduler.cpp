/*
 * Runs queued actions from a clock passed in by the caller, in milliseconds. Execute queues an
 * item, and each Tick offers the time to the items, which decide themselves whether they are due.
 */
#include "Platform/Engine/UIElements/Scheduler.h"

#include <exception>

#include "Platform/Engine/Debug.h"

namespace Engine::UIElements {

ScheduledItem& ScheduledItem::Every(std::int64_t intervalMs) {
  interval_ = intervalMs < 0 ? 0 : intervalMs;
  return *this;
}

ScheduledItem& ScheduledItem::Until(std::function<bool()> stopCondition) {
  until_ = std::move(stopCondition);
  return *this;
}

ScheduledItem& ScheduledItem::StartingIn(std::int64_t delayMs) {
  delay_ = delayMs < 0 ? 0 : delayMs;
  return *this;
}

void ScheduledItem::Tick(std::int64_t nowMs) {
  if (finished_ || paused_) return;
  if (!firstSeen_) firstSeen_ = nowMs;
  // The delay counts from the item's first unpaused tick, not from Execute.
  if (nowMs - *firstSeen_ < delay_) return;
  // With Every(100) and ticks at 0, 40, 80 and 120, it runs at 0 and 120.
  if (lastRun_ && interval_ && nowMs - *lastRun_ < *interval_) return;
  if (until_ && until_()) {
    finished_ = true;
    return;
  }
  // Recorded before the action, so a throwing run still counts.
  lastRun_ = nowMs;
  if (!interval_) finished_ = true;
  try {
    if (action_) action_();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

std::shared_ptr<ScheduledItem> Scheduler::Execute(std::function<void()> action) {
  auto item = std::make_shared<ScheduledItem>(std::move(action));
  items_.push_back(item);
  return item;
}

void Scheduler::Tick(std::int64_t nowMs) {
  // Iterates a copy because an action may call Execute, which can reallocate items_.
  const std::vector<std::shared_ptr<ScheduledItem>> due = items_;
  for (const auto& item : due) item->Tick(nowMs);
  std::erase_if(items_, [](const std::shared_ptr<ScheduledItem>& item) { return item->IsFinished(); });
}

}  // namespace Engine::UIElements
