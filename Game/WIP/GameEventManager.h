#pragma once
// The game's in-memory log of timestamped events, with one list of subscribers. Nothing in
// the game adds entries yet; GameEventTesting shows how a listener subscribes.
//
//   GameEventManager::SubscribeToGameEvents(OnGameEventDelegate(this, &Listener::OnGameEvent));
//   GameEventManager::GameEventAdd(GameEventType::LEVEL_STARTED, 3, 0, 0, 0, false, false, "", "", nullptr);
//   GameEventManager::UnsubscribeFromGameEvents(OnGameEventDelegate(this, &Listener::OnGameEvent));
//
// Times:
// - On first use the log takes the base: the whole milliseconds from 2024-01-01 00:00:00
//   UTC to the current UTC time (m_InitialTimeSpanMs), and the whole milliseconds of real
//   time since start-up (m_InitialTimeSinceStartupMs).
// - `StaticsReset()` runs in the engine's earliest load-time phase, before any scene: no
//   entries, no subscriber, m_InitialTimeSinceStartupMs, m_LastEventTimeMsSinceBase and
//   m_EventIncrement 0. The UTC base keeps the value of the first use.
// - An entry's time is the base plus the real milliseconds since start-up minus
//   m_InitialTimeSinceStartupMs (32-bit, as the start-up milliseconds are). Entries in the
//   same millisecond count up in the low 16 bits of the timestamp (wrapping); a new
//   millisecond starts again at 0.
// - Each entry writes "[GameEventManager] GameEventAdd time: {time} type: {type name}" to the
//   console, then reaches the subscribers (in the order they subscribed, as the game's
//   events do).
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "Game/WIP/GameEvent.h"
#include "Platform/Runtime/Event.h"

// A subscriber of the event log: a handler with an identity (an object and one of its
// operations, or a target and a key), so that unsubscribing the same delegate removes it.
class OnGameEventDelegate {
 public:
  using Handler = std::function<void(const GameEvent&)>;

  template <class T, class R>
  OnGameEventDelegate(T* target, R (T::*method)(const GameEvent&))
      : target_(target), key_(System::Detail::MemberKey(method)),
        handler_([target, method](const GameEvent& e) { (target->*method)(e); }) {}
  OnGameEventDelegate(void (*function)(const GameEvent&))
      : key_(reinterpret_cast<std::uintptr_t>(function)), handler_(function) {}
  OnGameEventDelegate(const void* target, std::uintptr_t key, Handler handler)
      : target_(target), key_(key), handler_(std::move(handler)) {}

  const void* Target() const { return target_; }
  std::uintptr_t Key() const { return key_; }
  const Handler& Function() const { return handler_; }

 private:
  const void* target_ = nullptr;
  std::uintptr_t key_ = 0;
  Handler handler_;
};

class GameEventManager {
 public:
  GameEventManager() = delete;

  // The milliseconds from the Unix epoch to 2024-01-01 00:00:00 UTC.
  static constexpr std::uint64_t BaseUnixTimeMs = 1704067200000ull;

  static void GameEventAdd(GameEventType gameEventType, std::int32_t iVal1, std::int32_t iVal2, float fVal1,
                           float fVal2, bool bVal1, bool bVal2, std::string_view sVal1, std::string_view sVal2,
                           System::Boxed customData);
  static void SubscribeToGameEvents(const OnGameEventDelegate& handler);
  static void UnsubscribeFromGameEvents(const OnGameEventDelegate& handler);
  static void StaticsReset();

  // The entries so far, oldest first.
  static const std::vector<GameEvent>& GameEvents();
  static std::size_t SubscriberCount();
  // The UTC base taken on first use (milliseconds since 2024-01-01 00:00:00 UTC).
  static std::uint64_t InitialTimeSpanMs();
};
