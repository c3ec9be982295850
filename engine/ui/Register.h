#pragma once
// Registers the user-interface types; the engine's RegisterAll calls it.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Engine::Ui {

void RegisterAll(Reflection::Registry& registry);

}  // namespace Vorn::Engine::Ui
