#pragma once
// Hands the creature list to graphs: the level's creature spawn and the reward nodes read
// the entry of the current creature level through it. Lives in the global namespace, as
// the scenes name it.

#include "core/base/CoreComponent.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"

class PlayerPrefabHolder final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Ref<Game::Brumo::Models::PlayerPrefabScriptableList> playerPrefab;

  // The list, or ConfigurationError "playerPrefab is not set".
  Game::Brumo::Models::PlayerPrefabScriptableList& List() const;

  static void Reflect(Vorn::Core::Base::NodeBuilder<PlayerPrefabHolder>& t);

 protected:
  void Configure() override;
};
