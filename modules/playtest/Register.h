#pragma once
// Registers the helpers that play a level headless: the scripted pointer and the report.

#include "engine/reflection/Registry.h"

namespace Vorn::Playtest {
void RegisterAll(Engine::Reflection::Registry& registry);
}
