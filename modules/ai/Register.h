#pragma once
// Registers the wandering AI: the brain that stands in for a joystick, its markers and
// the actions that pick and ease its direction.

#include "engine/reflection/Registry.h"

namespace Vorn::SimpleAI {
void RegisterAll(Engine::Reflection::Registry& registry);
}
