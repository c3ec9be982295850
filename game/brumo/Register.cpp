#include "game/brumo/Register.h"

#include "core/orm/ScriptableList.h"
#include "engine/reflection/Registry.h"
#include "game/brumo/TapOpen.h"
#include "game/brumo/actions/CheckSuccessOpenPremialEgg.h"
#include "game/brumo/actions/FillEggsFromModel.h"
#include "game/brumo/actions/IncrementEggLevel.h"
#include "game/brumo/actions/OpenBonusEgg.h"
#include "game/brumo/actions/RemoveEgg.h"
#include "game/brumo/actions/SpawnFromEgg.h"
#include "game/brumo/actions/TrySpawnNewEgg.h"
#include "game/brumo/components/AdsStatusHolder.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/EggPrefab.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "game/brumo/components/OpenPremialEggModelHolder.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "game/brumo/components/PremialEggModelHolder.h"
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
}

}  // namespace Game::Brumo
