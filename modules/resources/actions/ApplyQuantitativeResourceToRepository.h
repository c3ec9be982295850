#pragma once
// Folds a temporary counter into the persistent one a repository loads and saves (e.g. the
// coins won in a level into the wallet). The temporary counter is left as it is, and
// saving is a separate step.

#include "core/base/CoreAction.h"
#include "core/orm/components/ScriptableRepository.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::QuantitativeResource::Actions {

class ApplyQuantitativeResourceToRepository final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<ApplyQuantitativeResourceToRepository>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Core::Packages::ScriptableORM::Components::ScriptableRepository> scriptableRepository;
  Core::Base::Injected<Components::QuantitativeResourceHandler> temporaryResourceHandler;
};

}  // namespace Vorn::QuantitativeResource::Actions
