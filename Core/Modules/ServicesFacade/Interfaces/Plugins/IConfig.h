/*
 * Gives access to remote parameters as texts looked up by key, and announces a new configuration
 * through an event.
 */
#pragma once
// The remote-configuration part of the plugin facade.

#include <string>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IConfig : public virtual System::Object {
 public:
  ~IConfig() override = default;

  virtual bool IsConfigDownloaded() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  // Carries no arguments, so a handler reads the values it needs again through GetParameter.
  virtual System::Event<>& NewConfigDownloaded() = 0;
  virtual bool IsInReview() const = 0;
  virtual std::string GetParameter(const std::string& key, const std::string& defaultValue) const = 0;
};

}  // namespace Velmarin::Plugins
