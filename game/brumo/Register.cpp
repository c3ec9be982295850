#include "game/brumo/Register.h"

#include "core/orm/ScriptableList.h"
#include "engine/reflection/Registry.h"
#include "game/brumo/AttractorPooler.h"
#include "game/brumo/EvolutionMaterialEffect.h"
#include "game/brumo/PortToSceneEvent.h"
#include "game/brumo/SmoothRotate.h"
#include "game/brumo/TapOpen.h"
#include "game/brumo/VictimPool.h"
#include "game/brumo/actions/ApplyEvolutionPoints.h"
#include "game/brumo/actions/ApplyWinReward.h"
#include "game/brumo/actions/ApplyWinRewardMultiplied.h"
#include "game/brumo/actions/CalculateWinReward.h"
#include "game/brumo/actions/CameraFollowComponent.h"
#include "game/brumo/actions/CanvasGroupSetAlpha.h"
#include "game/brumo/actions/CheckAdsStatus.h"
#include "game/brumo/actions/CheckEatableType.h"
#include "game/brumo/actions/CheckSuccessOpenPremialEgg.h"
#include "game/brumo/actions/ConnectToVirtualCamera.h"
#include "game/brumo/actions/DisableObject.h"
#include "game/brumo/actions/EnableObject.h"
#include "game/brumo/actions/FillAnalyticsData.h"
#include "game/brumo/actions/FillEggsFromModel.h"
#include "game/brumo/actions/FillLevelStateTime.h"
#include "game/brumo/actions/GeneratePathToPlayer.h"
#include "game/brumo/actions/GrowTransform.h"
#include "game/brumo/actions/IncrementEggLevel.h"
#include "game/brumo/actions/InstantiatePlayerPrefab.h"
#include "game/brumo/actions/KinematicMoveAI.h"
#include "game/brumo/actions/KinematicRotateAI.h"
#include "game/brumo/actions/LogEating.h"
#include "game/brumo/actions/OpenBonusEgg.h"
#include "game/brumo/actions/PlayVibration.h"
#include "game/brumo/actions/RegenerateObjects.h"
#include "game/brumo/actions/RegeneratePlayerPrefab.h"
#include "game/brumo/actions/RemoveEgg.h"
#include "game/brumo/actions/ReplaceMaterial.h"
#include "game/brumo/actions/RevertMaterial.h"
#include "game/brumo/actions/SetAdsStatus.h"
#include "game/brumo/actions/ShakeBySpeed.h"
#include "game/brumo/actions/SpawnFromEgg.h"
#include "game/brumo/actions/StopCheck.h"
#include "game/brumo/actions/TrySpawnNewEgg.h"
#include "game/brumo/actions/UpdateChunks.h"
#include "game/brumo/actions/UpdateClaimRewardValue.h"
#include "game/brumo/actions/UpdateVictimPool.h"
#include "game/brumo/actions/VisibleCast.h"
#include "game/brumo/animation/SBMRandomFloat.h"
#include "game/brumo/components/AdsStatusHolder.h"
#include "game/brumo/components/CameraVisibleHandler.h"
#include "game/brumo/components/ChunkComponent.h"
#include "game/brumo/components/ChunkOptimizer.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/EggPrefab.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "game/brumo/components/IAxis2DHolder.h"
#include "game/brumo/components/LeafEnabler.h"
#include "game/brumo/components/MaterialSwitcher.h"
#include "game/brumo/components/OpenPremialEggModelHolder.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "game/brumo/components/PremialEggModelHolder.h"
#include "game/brumo/components/RegenerateComponent.h"
#include "game/brumo/components/RewardDial.h"
#include "game/brumo/components/VictimPoolHandler.h"
#include "game/brumo/components/VictimPoolReport.h"
#include "game/brumo/components/VisibleCaster.h"
#include "game/brumo/components/ui/EatPresenter.h"
#include "game/brumo/components/ui/EatPresentersPool.h"
#include "game/brumo/models/AdsStatusScriptableModel.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "game/brumo/models/OpenPremialEggScriptableModel.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"
#include "game/brumo/models/PremialEggScriptableModel.h"

namespace Game::Brumo {

void RegisterAll(Vorn::Engine::Reflection::Registry& registry) {
  if (!registry.BeginModule("Game.Brumo")) return;
  // The hatchery's nodes refer to the board's and the counters' types: every program
  // registers the modules layer before the game.
  namespace ORM = Vorn::Core::Packages::ScriptableORM;

  registry.Add<Models::AdsStatusModel>();
  registry.Add<Models::EnvironmentModel>();
  registry.Add<Models::PlayerPrefabModel>();
  registry.Add<Models::PremialEggModel>();
  registry.Add<Models::OpenPremialEggModel>();

  registry.Add<Models::AdsStatusScriptableModel>();
  ORM::RegisterListAsset<Models::EnvironmentScriptableList>(registry);
  ORM::RegisterListAsset<Models::PlayerPrefabScriptableList>(registry);
  registry.Add<Models::PremialEggScriptableModel>();
  registry.Add<Models::OpenPremialEggScriptableModel>();

  registry.Add<Components::AdsStatusHolder>();
  registry.Add<Components::EnvironmentScriptableListHolder>();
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
  registry.Add<Vorn::Game::Brumo::Actions::ApplyEvolutionPoints>();
  registry.Add<Actions::LogEating>();
  registry.Add<Components::UI::EatPresenter>();
  registry.Add<Components::UI::EatPresentersPool>();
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
  registry.Add<VictimPool>();
  registry.Add<Components::RegenerateComponent>();
  registry.Add<Components::VictimPoolHandler>();
  registry.Add<Components::VictimPoolReport>();
  registry.Add<Actions::KinematicRotateAI>();
  registry.Add<Actions::KinematicMoveAI>();
  registry.Add<Actions::GeneratePathToPlayer>();
  // The level world: chunks streamed around the creature, what regrows in them, jointed
  // bodies woken near the creature, look switches along a ray, visibility events.
  registry.Add<Components::ChunkGridSize>();
  registry.Add<Components::ChunkComponent>();
  registry.Add<Components::ChunkOptimizer>();
  registry.Add<Components::LeafEnabler>();
  registry.Add<Components::MaterialSwitcher>();
  registry.Add<Components::VisibleCaster>();
  registry.Add<Components::CameraVisibleHandler>();
  registry.Add<Actions::UpdateChunks>();
  registry.Add<Actions::UpdateVictimPool>();
  registry.Add<Actions::RegenerateObjects>();
  registry.Add<Actions::VisibleCast>();
  registry.Add<Actions::ReplaceMaterial>();
  registry.Add<Actions::RevertMaterial>();
  // The player creature, its camera and its feedback.
  registry.Add<Components::IAxis2DHolder>();
  registry.Add<Actions::CameraFollowComponent>();
  registry.Add<Actions::InstantiatePlayerPrefab>();
  registry.Add<Actions::RegeneratePlayerPrefab>();
  registry.Add<Actions::ConnectToVirtualCamera>();
  registry.Add<Actions::ShakeBySpeed>();
  registry.Add<Actions::CanvasGroupSetAlpha>();
  registry.Add<Actions::EnableObject>();
  registry.Add<Actions::DisableObject>();
  registry.Add<Actions::GrowTransform>();
  registry.Add<Vorn::Game::Quarn2::Actions::PlayVibration>();
  registry.Add<AnimationBehaviours::SBMRandomFloat>();
  registry.Add<AnimationBehaviours::SBMRandomInt>();
  registry.Add<::SmoothRotate>();
  registry.Add<::AttractorPooler>();
}

}  // namespace Game::Brumo
