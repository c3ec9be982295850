/*
 * Declares the launch module's registration entry point.
 */
#pragma once

namespace Vorn::Engine::Reflection {
// A forward declaration is enough for a reference parameter.
class Registry;
}

namespace Vorn::LaunchCounter {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::LaunchCounter
