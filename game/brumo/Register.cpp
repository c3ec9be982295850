/*
 * Adds the creature game's types to the reflection registry in a single pass, under the module
 * name Game.Brumo. Records come first, then the data assets and the components that hold them, and
 * after those the nodes and components grouped by the part of the game they serve. The function
 * keeps no state of its own: the registry passed in decides through BeginModule whether the pass
 * runs at all. A new type of this module needs its own line here as well as its include.
 */
#include "game/brumo/Register.h"

#include "core/orm/ScriptableList.h"
#include "engine/reflection/Registry.h"
#include "game/brumo/EvolutionMaterialEffect.h"
#include "game/brumo/PortToSceneEvent.h"
#include "game/brumo/TapOpen.h"
#include "game/brumo/VictimPool.h"
#include "game/brumo/actions/ApplyEvolutionPoints.h"
#include "game/brumo/actions/ApplyWinReward.h"
#include "game/brumo/actions/ApplyWinRewardMultiplied.h"
#include "game/brumo/actions/CalculateWinReward.h"
#include "game/brumo/actions/CheckAdsStatus.h"
#include "game/brumo/actions/CheckEatableType.h"
#include "game/brumo/actions/CheckSuccessOpenPremialEgg.h"
#include "game/brumo/actions/FillAnalyticsData.h"
#include "game/brumo/actions/FillEggsFromModel.h"
#include "game/brumo/actions/FillLevelStateTime.h"
#include "game/brumo/actions/GeneratePathToPlayer.h"
#include "game/brumo/actions/IncrementEggLevel.h"
#include "game/brumo/actions/KinematicMoveAI.h"
#include "game/brumo/actions/KinematicRotateAI.h"
#include "game/brumo/actions/LogEating.h"
#include "game/brumo/actions/OpenBonusEgg.h"
#include "game/brumo/actions/RemoveEgg.h"
#include "game/brumo/actions/SetAdsStatus.h"
#include "game/brumo/actions/SpawnFromEgg.h"
#include "game/brumo/actions/StopCheck.h"
#include "game/brumo/actions/TrySpawnNewEgg.h"
#include "game/brumo/actions/UpdateClaimRewardValue.h"
#include "game/brumo/components/AdsStatusHolder.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/EggPrefab.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "game/brumo/components/OpenPremialEggModelHolder.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "game/brumo/components/PremialEggModelHolder.h"
#include "game/brumo/components/RegenerateComponent.h"
#include "game/brumo/components/RewardDial.h"
#include "game/brumo/components/VictimPoolHandler.h"
#include "game/brumo/components/VictimPoolReport.h"
#include "game/brumo/components/ui/EatPresenter.h"
#include "game/brumo/components/ui/EatPresentersPool.h"
#include "game/brumo/models/AdsStatusScriptableModel.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "game/brumo/models/OpenPremialEggScriptableModel.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"
#include "game/brumo/models/PremialEggScriptableModel.h"

namespace Game::Brumo {

void RegisterAll(Vorn::Engine::Reflection::Registry& registry) {
  // When BeginModule returns false the function leaves before the first Add, so this call adds
  // none of the types below.
  if (!registry.BeginModule("Game.Brumo")) return;
  // The hatchery's nodes refer to the board's and the counters' types: every program
  // registers the modules layer before the game.
  namespace ORM = Vorn::Core::Packages::ScriptableORM;

  // The plain records stand ahead of the assets and holders in the next two blocks; keep a new
  // record in this group.
  registry.Add<Models::AdsStatusModel>();
  registry.Add<Models::EnvironmentModel>();
  registry.Add<Models::PlayerPrefabModel>();
  registry.Add<Models::PremialEggModel>();
  registry.Add<Models::OpenPremialEggModel>();

  registry.Add<Models::AdsStatusScriptableModel>();
  // The two list assets go through the ORM helper instead of a plain Add, which the single-model
  // assets around them use. A further list asset belongs with these two.
  ORM::RegisterListAsset<Models::EnvironmentScriptableList>(registry);
  ORM::RegisterListAsset<Models::PlayerPrefabScriptableList>(registry);
  registry.Add<Models::PremialEggScriptableModel>();
  registry.Add<Models::OpenPremialEggScriptableModel>();

  registry.Add<Components::AdsStatusHolder>();
  registry.Add<Components::EnvironmentScriptableListHolder>();
  // The leading :: picks the class from the global namespace, unlike its neighbours, which are
  // looked up in Game::Brumo::Components.
  registry.Add<::PlayerPrefabHolder>();
  registry.Add<Components::PremialEggModelHolder>();
  registry.Add<Components::OpenPremialEggModelHolder>();
  registry.Add<Components::EggPrefab>();

  // The egg hatchery.
  registry.Add<TapOpen>();
  registry.Add<Components::EggItem>();
  registry.Add<Actions::TrySpawnNewEgg>();
  registry.Add<Actions::FillEggsFromModel>();
  registry.Add<Actions::SpawnFromEgg>();
  registry.Add<Actions::RemoveEgg>();
  registry.Add<Actions::OpenBonusEgg>();
  registry.Add<Actions::CheckSuccessOpenPremialEgg>();
  registry.Add<Actions::IncrementEggLevel>();

  // Eating and evolution in a level.
  registry.Add<Actions::CheckEatableType>();
  // Spelled out in full because this action lives under Vorn::Game::Brumo::Actions. The short form
  // Actions:: resolves to Game::Brumo::Actions here, as it does for the actions around it, and
  // would not find this one.
  registry.Add<Vorn::Game::Brumo::Actions::ApplyEvolutionPoints>();
  registry.Add<Actions::LogEating>();
  registry.Add<Components::UI::EatPresenter>();
  registry.Add<Components::UI::EatPresentersPool>();
  // This effect and the port bridge after it are global classes too, since scenes refer to them
  // without a namespace; moving them into one would change the name the scenes rely on.
  registry.Add<::EvolutionMaterialEffect>();
  registry.Add<::PortToSceneEvent>();
  // The level end: rewards, the dial, the level's record, the advert status.
  registry.Add<Components::RewardDial>();
  registry.Add<Actions::CalculateWinReward>();
  registry.Add<Actions::ApplyWinReward>();
  registry.Add<Actions::ApplyWinRewardMultiplied>();
  registry.Add<Actions::UpdateClaimRewardValue>();
  registry.Add<Actions::FillAnalyticsData>();
  registry.Add<Actions::FillLevelStateTime>();
  registry.Add<Actions::StopCheck>();
  registry.Add<Actions::CheckAdsStatus>();
  registry.Add<Actions::SetAdsStatus>();
  // The victims of a level and their movers.
  registry.Add<VictimPoolElement>();
  registry.Add<VictimPoolSpawnedElement>();
  // The pool's reflected fields are vectors of the two structs above, so these are registered
  // alongside it although they are plain data and not components.
  registry.Add<VictimPool>();
  registry.Add<Components::RegenerateComponent>();
  registry.Add<Components::VictimPoolHandler>();
  registry.Add<Components::VictimPoolReport>();
  registry.Add<Actions::KinematicRotateAI>();
  registry.Add<Actions::KinematicMoveAI>();
  registry.Add<Actions::GeneratePathToPlayer>();
}

}  // namespace Game::Brumo
