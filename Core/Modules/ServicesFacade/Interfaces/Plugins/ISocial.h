#pragma once
// The social part of the plugin facade and the share panel.
//
// Placeholders: the panel's screen position is the forward-declared `Engine::Vector2`
// (EnginePlaceholders.h); the shared texture is an engine object, held weakly.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/EnginePlaceholders.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IFacebook.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IMail.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IRating.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ISms.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ITwitter.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IWhatsapp.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class ISocial : public virtual System::Object {
 public:
  ~ISocial() override = default;

  virtual std::shared_ptr<IFacebook> Facebook() const = 0;
  virtual std::shared_ptr<ITwitter> Twitter() const = 0;
  virtual std::shared_ptr<ISms> Sms() const = 0;
  virtual std::shared_ptr<IMail> Mail() const = 0;
  virtual std::shared_ptr<IWhatsapp> Whatsapp() const = 0;
  virtual std::shared_ptr<IRating> Rating() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void OpenSharePanel(const std::vector<std::string>& messages, const std::string& mailTitle,
                              const ::Engine::Vector2& position) = 0;
  virtual void OpenSharePanel(const std::string& message, const ::Engine::ObjectRef& texture,
                              const std::string& mailTitle) = 0;
};

}  // namespace Velmarin::Plugins
