#pragma once
// Registers the graph framework's own types.

#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base {
void RegisterAll(Engine::Reflection::Registry& registry);
}
