#pragma once
// Places the current level's content beside the entity's own object: the level index held
// by the repository's counter picks a template from the level list, whose last
// levelsInLoop entries repeat once it has been played through; the number of the pass
// through that loop goes to the temporary counter (0 on the first pass through the list).

#include <cstdint>
#include <optional>

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "core/orm/components/ScriptableRepository.h"
#include "modules/levels/components/LevelPrefabHandler.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::LevelLogic::Actions {

// Which entry of a list of `count` levels plays level index `index`, and on which loop pass.
// Nothing when the entry would fall outside the list (index < 0, or past the list with
// levelsInLoop outside 1..count).
struct LevelChoice {
  std::int32_t entry;
  std::int32_t loopPass;
};
std::optional<LevelChoice> ChooseLevel(std::int32_t index, std::int32_t count, std::int32_t levelsInLoop);

class LoadSceneInParent final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<LoadSceneInParent>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Core::Components::TransformComponent> transformComponent;
  Core::Base::Injected<Components::LevelPrefabHandler> levelPrefabHandler;
  Core::Base::Injected<Core::Packages::ScriptableORM::Components::ScriptableRepository> scriptableRepository;
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> temporaryResourceHandler;
};

}  // namespace Vorn::LevelLogic::Actions
