#pragma once
// Registers the victim-side AI: arrival settings and events, the player distance check
// and the transform mover along a path.

#include "engine/reflection/Registry.h"

namespace Vorn::VictimAI {
void RegisterAll(Engine::Reflection::Registry& registry);
}
