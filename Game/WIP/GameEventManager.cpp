/*
 * Stamps, stores and announces game events. All state sits in one Log object reached through
 * State(), which pairs a UTC reading with a start-up clock reading; an entry's time is the UTC
 * base plus the start-up milliseconds elapsed since. Later changes to the system clock therefore
 * don't move the times of new entries.
 */
#include "Game/WIP/GameEventManager.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Format.h"

namespace {

// Whole milliseconds of real time since start-up.
std::uint32_t TimeSinceStartupMs() {
  const double ms = std::floor(Engine::Time::RealtimeSinceStartupAsDouble() * 1000.0);
  // Going through 64 bits makes a large count wrap modulo 2^32; converting an out-of-range double
  // straight to 32 bits would be undefined.
  return ms <= 0.0 ? 0u : static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

std::uint64_t UtcMsSinceBase() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const auto base = static_cast<std::int64_t>(GameEventManager::BaseUnixTimeMs);
  // A system clock set before 2024 gives 0 instead of a huge unsigned difference.
  return now > base ? static_cast<std::uint64_t>(now - base) : 0u;
}

struct Log {
  std::vector<GameEvent> m_GameEvents;
  System::Event<const GameEvent&> m_OnGameEvent;
  std::uint32_t m_InitialTimeSinceStartupMs = 0;
  std::uint64_t m_InitialTimeSpanMs = 0;
  std::uint64_t m_LastEventTimeMsSinceBase = 0;
  std::uint16_t m_EventIncrement = 0;

  // The class's first use.
  Log() : m_InitialTimeSinceStartupMs(TimeSinceStartupMs()), m_InitialTimeSpanMs(UtcMsSinceBase()) {}
};

Log& State() {
  // Constructed on the first call, so that call, whichever method makes it, fixes both clock
  // readings.
  static Log log;
  return log;
}

}  // namespace

void GameEventManager::GameEventAdd(GameEventType gameEventType, std::int32_t iVal1, std::int32_t iVal2, float fVal1,
                                    float fVal2, bool bVal1, bool bVal2, std::string_view sVal1,
                                    std::string_view sVal2, System::Boxed customData) {
  Log& s = State();
  // Unsigned subtraction stays right across one wrap of the 32-bit counter.
  const std::uint32_t sinceStart = TimeSinceStartupMs() - s.m_InitialTimeSinceStartupMs;
  const std::uint64_t time = s.m_InitialTimeSpanMs + sinceStart;
  if (time == s.m_LastEventTimeMsSinceBase) {
    ++s.m_EventIncrement;
  } else {
    s.m_EventIncrement = 0;
  }
  s.m_LastEventTimeMsSinceBase = time;

  GameEvent entry;
  entry.gameEventType = gameEventType;
  // Time 5 with increment 2 gives 5 * 65536 + 2 = 327682; TimeMs() and Increment() take it apart
  // again.
  entry.timestamp = (time << 16) | s.m_EventIncrement;
  entry.iVal1 = iVal1;
  entry.iVal2 = iVal2;
  entry.fVal1 = fVal1;
  entry.fVal2 = fVal2;
  entry.bVal1 = bVal1;
  entry.bVal2 = bVal2;
  entry.sVal1 = std::string(sVal1);
  entry.sVal2 = std::string(sVal2);
  entry.customData = std::move(customData);
  s.m_GameEvents.push_back(entry);

  Engine::Debug::Log(System::Format("[GameEventManager] GameEventAdd time: {0} type: {1}", time, gameEventType));
  // Subscribers get the local entry, not the stored one, so a handler that adds events and makes
  // the vector reallocate doesn't invalidate its own reference.
  s.m_OnGameEvent.Invoke(entry);
}

void GameEventManager::SubscribeToGameEvents(const OnGameEventDelegate& handler) {
  State().m_OnGameEvent.Add(handler.Target(), handler.Key(), handler.Function());
}

void GameEventManager::UnsubscribeFromGameEvents(const OnGameEventDelegate& handler) {
  State().m_OnGameEvent.Remove(handler.Target(), handler.Key());
}

void GameEventManager::StaticsReset() {
  Log& s = State();
  s.m_InitialTimeSinceStartupMs = 0;
  s.m_LastEventTimeMsSinceBase = 0;
  s.m_EventIncrement = 0;
  // References to single entries taken from GameEvents() dangle after this.
  s.m_GameEvents = std::vector<GameEvent>();
  s.m_OnGameEvent.Clear();
}

const std::vector<GameEvent>& GameEventManager::GameEvents() { return State().m_GameEvents; }

std::size_t GameEventManager::SubscriberCount() { return State().m_OnGameEvent.Count(); }

std::uint64_t GameEventManager::InitialTimeSpanMs() { return State().m_InitialTimeSpanMs; }
