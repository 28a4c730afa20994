#pragma once
// The level's referee, one per level template: it keeps the books of the running level,
// decides when it is won or lost and sets CurrentLevelInstance when its level starts.
//
// Declared here as the event hub and the holders refer to it; the referee's books,
// routines and analytics calls grow in this class.

#include "Platform/Engine/ScriptBehaviour.h"

class LevelBehaviour : public Engine::ScriptBehaviour {};
