/*
 * Declares the tag module's registration function; a forward declaration of Registry is enough for
 * its reference parameter.
 */
#pragma once

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::BaseTags {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::BaseTags
