#pragma once
// Makes the graphics of its object's canvas targets of pointer events (see EventSystem).
// Switched off, the canvas ignores the pointer.

#include "Platform/Engine/Behaviour.h"

namespace Engine::UI {

class GraphicRaycaster final : public Behaviour {};

}  // namespace Engine::UI
