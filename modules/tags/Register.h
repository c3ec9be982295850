#pragma once
// Registers the player tag and its trigger detector.

#include "engine/reflection/Registry.h"

namespace Vorn::BaseTags {
void RegisterAll(Engine::Reflection::Registry& registry);
}
