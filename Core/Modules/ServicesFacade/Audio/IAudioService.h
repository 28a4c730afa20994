#pragma once
// The audio module. A configurable slot of the core without implementation in
// this build; nothing in this build calls it.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/audioServiceType",
//                           "Velmarin.Audio.AudioService");
//   ServiceInitializationConfigurationAttribute(true).
//
// The module's operations come with an implementation.

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::Audio {

class IAudioService : public virtual ICoreService {
 public:
  ~IAudioService() override = default;
};

}  // namespace Velmarin::Audio
