#include "modules/merge/Register.h"

#include "engine/reflection/Registry.h"
#include "modules/merge/examples/actions/ActivateSceneObject.h"
#include "modules/merge/examples/actions/DisactivateSceneObject.h"
#include "modules/merge/examples/actions/ResourceAmountToText.h"
#include "modules/merge/examples/actions/UpdateBuyButton.h"
#include "modules/merge/examples/actions/UpdateMinimalItemLevel.h"
#include "modules/merge/examples/components/SceneObjectHolder.h"
#include "modules/merge/examples/components/TextHolder.h"

namespace Vorn::DragMergeMatch {

void RegisterAll(Engine::Reflection::Registry& registry) {
  // Shop, production and read-outs.
  registry.Add<Examples::Components::SceneObjectHolder>();
  registry.Add<Examples::Components::TextHolder>();
  registry.Add<Examples::Actions::ActivateSceneObject>();
  registry.Add<Examples::Actions::DisactivateSceneObject>();
  registry.Add<Examples::Actions::ResourceAmountToText>();
  registry.Add<Examples::Actions::UpdateBuyButton>();
  registry.Add<Examples::Actions::UpdateMinimalItemLevel>();
}

}  // namespace Vorn::DragMergeMatch
