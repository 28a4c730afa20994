#pragma once
// The rating part of the plugin facade's social features.

#include <functional>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IRating : public virtual System::Object {
 public:
  ~IRating() override = default;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool IsAvailable() const = 0;
  // The callback receives whether the page was opened.
  virtual void OpenRatePage(std::function<void(bool)> callback) = 0;
  virtual System::Event<>& RatingPageOpened() = 0;
  virtual System::Event<>& RatingSuccess() = 0;
  virtual System::Event<>& RatingFail() = 0;
};

}  // namespace Velmarin::Plugins
