#pragma once
// Registers the joystick-driven physics movers: the settings component and its four actions.

#include "engine/reflection/Registry.h"

namespace Vorn::JoysticToRigidbody {
void RegisterAll(Engine::Reflection::Registry& registry);
}
