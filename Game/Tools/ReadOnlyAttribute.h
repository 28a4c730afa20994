#pragma once
// Marks a field that the authoring tool's inspector shows but does not let anyone edit
// (values the component finds or computes by itself). No effect in the game.

#include "Platform/Runtime/Attribute.h"

class ReadOnlyAttribute : public System::Attribute {};
