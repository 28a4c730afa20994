/*
 * Abstract contract for showing consents and reading the answers, with readiness offered both as a
 * query and as an event.
 */
#pragma once
// The privacy part of the plugin facade.

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/Privacy/ConsentType.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins::Privacy {

class IPrivacy : public virtual System::Object {
 public:
  ~IPrivacy() override = default;

  virtual bool ConsentsReady() const = 0;
  // Whether multiplayer is consented.
  virtual System::Event<bool>& ConsentForMultiplayerEvent() = 0;
  // Carries no data, so a listener reads the answers through HasConsent, one type per call.
  virtual System::Event<>& ConsentsReadyEvent() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool HasConsent(ConsentType consentType) const = 0;
  virtual void ShowConsent(ConsentType consentType) = 0;
};

}  // namespace Velmarin::Plugins::Privacy
