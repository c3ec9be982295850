/*
 * Gathers the registration of the layer's folders behind one call, handing the same registry to
 * each in turn. It keeps no state of its own; the order of the calls is what this code decides.
 */
#include "modules/Register.h"

#include "engine/reflection/Registry.h"
#include "modules/ai/Register.h"
#include "modules/evolution/Register.h"
#include "modules/joystick/Register.h"
#include "modules/killer/Register.h"
#include "modules/kinematics/Register.h"
#include "modules/launch/Register.h"
#include "modules/levels/Register.h"
#include "modules/merge/Register.h"
#include "modules/pathfinding/Register.h"
#include "modules/playtest/Register.h"
#include "modules/pointers/Register.h"
#include "modules/resources/Register.h"
#include "modules/tags/Register.h"
#include "modules/victims/Register.h"

namespace Vorn::Modules {

// Each folder of the layer adds its RegisterAll call here, below the folders it uses.
void RegisterAll(Engine::Reflection::Registry& registry) {
  // Stands ahead of SimpleAI because AIMovementBrain there implements IAxis2D, an interface from
  // the Joystick namespace.
  Core::Packages::Joystick::RegisterAll(registry);
  JoysticToRigidbody::RegisterAll(registry);
  QuantitativeResource::RegisterAll(registry);
  LevelLogic::RegisterAll(registry);
  LaunchCounter::RegisterAll(registry);
  DragMergeMatch::RegisterAll(registry);
  Playtest::RegisterAll(registry);
  BaseTags::RegisterAll(registry);
  SimpleTriggerKiller::RegisterAll(registry);
  EvolutionSystem::RegisterAll(registry);
  Pathfinding::RegisterAll(registry);
  // A new node type inside a folder needs no change here, as it is added in that folder's own
  // RegisterAll.
  SimpleAI::RegisterAll(registry);
  VictimAI::RegisterAll(registry);
  EnemyPointers::RegisterAll(registry);
}

}  // namespace Vorn::Modules
