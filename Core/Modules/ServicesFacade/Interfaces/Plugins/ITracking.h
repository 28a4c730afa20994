/*
 * Declares one entry point for several analytics channels: plain named events, game-analytics
 * events, and the Exponea profile with its own events. Data flows out through the log, identify
 * and update calls, which return nothing, so a caller has no result to test. State comes back
 * through the Exponea events and the two getters. The interface stores nothing, so the events it
 * returns by reference must live in the implementation.
 */
#pragma once
// The tracking part of the plugin facade: app events, game-analytics events and the Exponea
// user profile.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/GameAnalyticsProgressionStatus.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/GameAnalyticsResourceFlowType.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class ITracking : public virtual System::Object {
 public:
  ~ITracking() override = default;

  virtual System::Event<>& ExponeaReady() = 0;
  virtual System::Event<>& ExponeaSessionEnded() = 0;
  virtual System::Event<>& ExponeaSessionStarted() = 0;
  virtual System::Event<>& ExponeaFirstRan() = 0;
  virtual System::Event<>& ExponeaParametersUpdateRequired() = 0;
  virtual System::Event<std::string, std::string, std::string, std::string>& ExponeaPurchaseSuccessful() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void LogEvent(const std::string& eventName) = 0;
  virtual void LogEvent(const std::string& eventName, const OrderedMap<std::string>& parameters) = 0;
  virtual void LogFiksuEvent(const std::string& eventName) = 0;
  // The parts form an ordered list, so the caller decides their order. With a 32-bit float, whole
  // numbers are exact only up to 16,777,216.
  virtual void LogGAEvent(const std::vector<std::string>& eventParts, float value) = 0;
  virtual void LogGAEvent(const std::vector<std::string>& eventParts) = 0;
  // Apart from the amount, the arguments are all strings, so two swapped ones still compile; keep
  // the order at each call.
  virtual void LogGABusinessEvent(const std::string& currency, std::int32_t ammount, const std::string& itemType,
                                  const std::string& itemId, const std::string& cartType,
                                  const std::string& receipt) = 0;
  virtual void LogGAProgressionEvent(GameAnalyticsProgressionStatus status, const std::string& progression1,
                                     const std::string& progression2, const std::string& progression3,
                                     std::int32_t score) = 0;
  // Leaving the score out is a separate overload, which lets an implementation tell "no score"
  // from a score of 0.
  virtual void LogGAProgressionEvent(GameAnalyticsProgressionStatus status, const std::string& progression1,
                                     const std::string& progression2, const std::string& progression3) = 0;
  virtual void LogGAResourcessEvent(GameAnalyticsResourceFlowType flowType, const std::string& currency,
                                    std::int32_t amount, const std::string& itemType, const std::string& itemId) = 0;
  virtual void IdentifyExponeaUser(const std::string& userIdentity) = 0;
  virtual std::string GetExponeaInappBaseCost(const std::string& inappId) const = 0;
  virtual std::int32_t GetExponeaSessionNumber() const = 0;
  virtual void UpdateExponeaParameter(const std::string& key, const System::Boxed& value) = 0;
  // Boxed values let one map mix value types, which the string map of LogEvent can't do.
  virtual void UpdateExponeaParameters(const OrderedMap<System::Boxed>& parameters) = 0;
  virtual void LogExponeaEvent(const std::string& eventName) = 0;
  virtual void LogExponeaEvent(const std::string& eventName, const OrderedMap<System::Boxed>& parameters) = 0;
};

}  // namespace Velmarin::Plugins
