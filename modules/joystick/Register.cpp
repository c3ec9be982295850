/*
 * Adds the package's types to the reflection registry in one call. Interfaces come first, then the
 * components that implement or refer to them, then the actions that work on those components. Each
 * type describes its own name and fields; this list only decides which types are added.
 */
#include "modules/joystick/Register.h"

#include "modules/joystick/Drag.h"
#include "modules/joystick/HideBody.h"
#include "modules/joystick/HideHandle.h"
#include "modules/joystick/Interfaces.h"
#include "modules/joystick/Joystick.h"
#include "modules/joystick/PointerDown.h"
#include "modules/joystick/PointerUp.h"
#include "modules/joystick/ShowBody.h"
#include "modules/joystick/ShowHandle.h"
#include "modules/joystick/TransformMovable.h"
#include "modules/joystick/TransformMove.h"
#include "modules/joystick/TransformRotatable.h"
#include "modules/joystick/TransformRotate.h"

namespace Vorn::Core::Packages::Joystick {

// A new component or action in this package needs its own line here as well as its include;
// writing its Reflect alone does not add it to the registry.
void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Interfaces::IAxis2D>();
  registry.Add<Interfaces::IPressed>();
  registry.Add<Components::Joystick>();
  registry.Add<Components::TransformMovable>();
  registry.Add<Components::TransformRotatable>();
  registry.Add<Actions::PointerDown>();
  registry.Add<Actions::Drag>();
  registry.Add<Actions::PointerUp>();
  registry.Add<Actions::ShowBody>();
  registry.Add<Actions::HideBody>();
  registry.Add<Actions::ShowHandle>();
  registry.Add<Actions::HideHandle>();
  registry.Add<Actions::TransformMove>();
  registry.Add<Actions::TransformRotate>();
}

}  // namespace Vorn::Core::Packages::Joystick
