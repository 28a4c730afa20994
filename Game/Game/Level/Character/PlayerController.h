#pragma once
// The level's player character: ammunition, shots, health and its states.
//
// Declared here as the event hub and the holders refer to it; the character's behaviour
// grows in this class.

#include "Platform/Engine/ScriptBehaviour.h"

class PlayerController : public Engine::ScriptBehaviour {};
