#pragma once
// Names the joystick whose axis steers the level's creature: InstantiatePlayerPrefab hands
// it to the creature it makes.

#include "core/base/CoreComponent.h"
#include "engine/reflection/InterfaceRef.h"
#include "modules/joystick/Interfaces.h"

namespace Game::Brumo::Components {

class IAxis2DHolder final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Reflection::InterfaceRef<Vorn::Core::Packages::Joystick::Interfaces::IAxis2D> axis2d;

  static void Reflect(Vorn::Core::Base::NodeBuilder<IAxis2DHolder>& t);
};

}  // namespace Game::Brumo::Components
