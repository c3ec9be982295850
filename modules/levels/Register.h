/*
 * Declares the level module's registration entry point.
 */
#pragma once

namespace Vorn::Engine::Reflection {
// A forward declaration is enough for a reference parameter.
class Registry;
}

namespace Vorn::LevelLogic {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::LevelLogic
