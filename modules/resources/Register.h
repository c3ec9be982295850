/*
 * Declares the one call that registers the counted-resource types.
 */
#pragma once

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::QuantitativeResource {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::QuantitativeResource
