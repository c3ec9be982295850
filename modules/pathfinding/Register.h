#pragma once
// Registers the path component, the random-walk settings and the actions that fill and
// step paths on the navigation mesh.

#include "engine/reflection/Registry.h"

namespace Vorn::Pathfinding {
void RegisterAll(Engine::Reflection::Registry& registry);
}
