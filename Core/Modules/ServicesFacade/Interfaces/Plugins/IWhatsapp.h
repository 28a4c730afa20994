#pragma once
// The WhatsApp part of the plugin facade's social features.

#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IWhatsapp : public virtual System::Object {
 public:
  ~IWhatsapp() override = default;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool IsAvailable() const = 0;
  virtual void SendMessage(const std::string& message) = 0;
};

}  // namespace Velmarin::Plugins
