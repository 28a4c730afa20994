#pragma once
// A kept-alive single instance that only announces itself: when it starts it logs
// "[DTDAnalyticsManager.Start] DTD Init Android" and initializes nothing.
//
// When created while another instance is alive, it destroys its own object (and does not
// announce itself); otherwise it becomes `Instance` and keeps its object alive across scene
// loads.

#include <string_view>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"

class DTDAnalyticsManager : public Engine::ScriptBehaviour {
 public:
  static constexpr std::string_view logTag = "DTDAnalyticsManager";

  static inline Engine::Ref<DTDAnalyticsManager> Instance;

 protected:
  void Awake() override;
  void Start() override;
};
