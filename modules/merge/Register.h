/*
 * Declares the single call that registers the merge module's types.
 */
#pragma once

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::DragMergeMatch {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::DragMergeMatch
