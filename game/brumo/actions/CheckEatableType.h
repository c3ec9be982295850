#pragma once
// Branches a level's graph on what its creature eats: reads the environment entry of the
// maximal item level (entry amount - 1) and fires the port named after its food kind,
// before OnExecuted. A level 0 or past the list raises std::out_of_range naming the list.

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "core/base/Ports.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Game::Brumo::Actions {

class CheckEatableType final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::QuantitativeResource::Components::QuantitativeResourceHandler> _maximalLevel;
  Vorn::Core::Base::Injected<Components::EnvironmentScriptableListHolder> _envModel;

 public:
  Vorn::Core::Base::OutputCorePort Berry;
  Vorn::Core::Base::OutputCorePort Flowers;
  Vorn::Core::Base::OutputCorePort Trees;
  Vorn::Core::Base::OutputCorePort Victims;
  Vorn::Core::Base::OutputCorePort Eggs;

  static void Reflect(Vorn::Core::Base::NodeBuilder<CheckEatableType>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
