#pragma once
// The per-element scheduler of the retained-mode UI: work that runs when the panel holding
// the element updates (once per frame while its document is shown).
//
//   auto item = label->schedule().Execute([&] { Fade(); });   // at the next panel update
//   item->Every(0).Until([&] { return done; });                // every update until done
//   item->Pause();  item->Resume();
//
// An item without `Every` runs once. With `Every(ms)` it runs at the first update and then
// at the first update at least `ms` after its previous run. `Until` is checked before each
// run: once it holds, the item stops for good. `StartingIn(ms)` delays the first run.
// Exceptions leaving an item are written to the engine console (Debug::LogException); the
// item goes on as if the run had ended normally. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace Engine::UIElements {

class ScheduledItem {
 public:
  explicit ScheduledItem(std::function<void()> action) : action_(std::move(action)) {}

  ScheduledItem& Every(std::int64_t intervalMs);
  ScheduledItem& Until(std::function<bool()> stopCondition);
  ScheduledItem& StartingIn(std::int64_t delayMs);
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  // Whether the item will still run.
  bool IsActive() const { return !finished_ && !paused_; }
  bool IsFinished() const { return finished_; }

  // Runs the item when it is due at `nowMs`.
  void Tick(std::int64_t nowMs);

 private:
  std::function<void()> action_;
  std::function<bool()> until_;
  std::optional<std::int64_t> interval_;
  std::int64_t delay_ = 0;
  std::optional<std::int64_t> firstSeen_;
  std::optional<std::int64_t> lastRun_;
  bool paused_ = false;
  bool finished_ = false;
};

class Scheduler {
 public:
  std::shared_ptr<ScheduledItem> Execute(std::function<void()> action);
  // Runs the due items (items scheduled during the pass wait for the next one).
  void Tick(std::int64_t nowMs);
  std::size_t Count() const { return items_.size(); }

 private:
  std::vector<std::shared_ptr<ScheduledItem>> items_;
};

}  // namespace Engine::UIElements
