#pragma once
// Registers the virtual joystick: its input interfaces, the joystick, the simple transform
// movers and their actions.

#include "engine/reflection/Registry.h"

namespace Vorn::Core::Packages::Joystick {
void RegisterAll(Engine::Reflection::Registry& registry);
}
