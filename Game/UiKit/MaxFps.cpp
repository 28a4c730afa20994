/*
 * Passes the compile-time constant to the engine once, from Start; nothing here applies it again.
 */
#include "Game/UiKit/MaxFps.h"

#include "Platform/Engine/Application.h"

void MaxFps::Start() { Engine::Application::SetTargetFrameRate(TargetFrameRate); }
