#pragma once
// Registers the standard lifecycle handlers and engine-object components.

#include "engine/reflection/Registry.h"

namespace Vorn::Core::Components {
void RegisterAll(Engine::Reflection::Registry& registry);
}
