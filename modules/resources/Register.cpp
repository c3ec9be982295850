/*
 * Adds the counted-resource types to the registry the caller passes in: the record and its asset
 * first, then the component that listens to the asset, then the two actions that reach a counter
 * through that component.
 */
#include "modules/resources/Register.h"

#include "engine/reflection/Registry.h"
#include "modules/resources/actions/ApplyQuantitativeResourceToRepository.h"
#include "modules/resources/actions/CheckQuantitativeResourceAmount.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceModel.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::QuantitativeResource {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Models::QuantitativeResourceModel>();
  registry.Add<Models::QuantitativeResourceScriptableModel>();
  registry.Add<Components::QuantitativeResourceHandler>();
  registry.Add<Actions::ApplyQuantitativeResourceToRepository>();
  registry.Add<Actions::CheckQuantitativeResourceAmount>();
}

}  // namespace Vorn::QuantitativeResource
