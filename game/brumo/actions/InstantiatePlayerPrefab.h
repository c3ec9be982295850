#pragma once
// Makes the level's creature: the template of the creature list's entry for the maximal
// item level, at the origin as a child of the entity's transform, steered by the holder's
// joystick and handed to the world streamer as its player. Runs before the world is built.
// A level without an entry, or a template without KinematicMovable, makes nothing and stops
// the chain with an error naming the template.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "game/brumo/components/ChunkOptimizer.h"
#include "game/brumo/components/IAxis2DHolder.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Game::Brumo::Actions {

class InstantiatePlayerPrefab final : public Vorn::Core::Base::CoreAction {
 public:
  // The creature made by the last run.
  Vorn::Engine::SceneObject* Made() const { return _made.Get(); }

  static void Reflect(Vorn::Core::Base::NodeBuilder<InstantiatePlayerPrefab>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Vorn::Core::Components::TransformComponent> _transformComponent;
  Vorn::Core::Base::Injected<Vorn::QuantitativeResource::Components::QuantitativeResourceHandler>
      _quantitativeResourceHandler;
  Vorn::Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;
  Vorn::Core::Base::Injected<Components::IAxis2DHolder> _axis2DHolder;
  Vorn::Core::Base::Injected<Components::ChunkOptimizer> _chunkOptimizer;
  Vorn::Engine::Ref<Vorn::Engine::SceneObject> _made;
};

}  // namespace Game::Brumo::Actions
