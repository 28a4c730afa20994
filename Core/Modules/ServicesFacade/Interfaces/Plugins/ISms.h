#pragma once
// The text-message part of the plugin facade's social features.

#include <string>
#include <vector>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class ISms : public virtual System::Object {
 public:
  ~ISms() override = default;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool IsAvailable() const = 0;
  virtual bool ShowComposer(const std::string& body) = 0;
  virtual bool ShowComposer(const std::vector<std::string>& recipients, const std::string& body) = 0;
};

}  // namespace Velmarin::Plugins
