#pragma once
// Registers the off-screen pointers: targets, their list, the pointer instance, the 2D
// and 3D pointer sets and the actions that place them.

#include "engine/reflection/Registry.h"

namespace Vorn::EnemyPointers {
void RegisterAll(Engine::Reflection::Registry& registry);
}
