/*
 * Adds the amount of the temporary handler's primary counter to the counter asset the repository
 * refers to. Running it twice adds the amount twice, since nothing here marks it as applied.
 */
#include "modules/resources/actions/ApplyQuantitativeResourceToRepository.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::QuantitativeResource::Actions {

using Models::QuantitativeResourceScriptableModel;

bool ApplyQuantitativeResourceToRepository::Action() {
  const std::int32_t gained = temporaryResourceHandler->Primary().Amount();
  auto& repository = *scriptableRepository;
  // Null both for an empty reference and for an asset of another type; the message below tells the
  // two apart.
  auto* target = dynamic_cast<QuantitativeResourceScriptableModel*>(repository.Repository.Get());
  if (!target) {
    const Engine::Object* asset = repository.Repository.Get();
    throw Engine::ConfigurationError(
        "Repository of " + repository.Owner().Name() + " is " +
        (asset ? "'" + asset->Name() + "', not a counted resource" : std::string("not set")));
  }
  // The sum saturates: with 2147483600 held and 100 gained, the counter stops at 2147483647.
  target->AddAmount(gained);
  return true;
}

void ApplyQuantitativeResourceToRepository::Reflect(Core::Base::NodeBuilder<ApplyQuantitativeResourceToRepository>& t) {
  t.Base<Core::Base::CoreAction>().Group("QuantitativeResource");
  t.Field("scriptableRepository", &ApplyQuantitativeResourceToRepository::scriptableRepository).Private();
  t.Field("temporaryResourceHandler", &ApplyQuantitativeResourceToRepository::temporaryResourceHandler).Private();
}

}  // namespace Vorn::QuantitativeResource::Actions
