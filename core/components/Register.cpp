/*
 * Enters the standard handlers and components in the registry it is given, under the names their
 * Reflect methods declare. A new component needs both its include and its own Add line here, or
 * this call leaves it out.
 */
#include "core/components/Register.h"

#include "core/components/AudioComponent.h"
#include "core/components/CameraComponent.h"
#include "core/components/CameraFollow.h"
#include "core/components/DestroyedHandler.h"
#include "core/components/DisabledHandler.h"
#include "core/components/EnabledHandler.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/LateUpdateHandler.h"
#include "core/components/ParticleSystemComponent.h"
#include "core/components/QuitHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/StartHandler.h"
#include "core/components/TrailRendererComponent.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "core/components/VolumeProfileComponent.h"

namespace Vorn::Core::Components {

void RegisterAll(Engine::Reflection::Registry& registry) {
  // The lifecycle handlers: each one turns a single engine callback into a firing of its output
  // port.
  registry.Add<StartHandler>();
  registry.Add<UpdateHandler>();
  registry.Add<FixedUpdateHandler>();
  registry.Add<LateUpdateHandler>();
  registry.Add<EnabledHandler>();
  registry.Add<DisabledHandler>();
  registry.Add<DestroyedHandler>();
  registry.Add<QuitHandler>();
  // The components tied to engine objects. They hold a reference for others to use, except
  // CameraFollow, which uses its target itself and moves its own object every frame.
  registry.Add<TransformComponent>();
  registry.Add<RigidbodyComponent>();
  registry.Add<AudioComponent>();
  registry.Add<CameraComponent>();
  registry.Add<CameraFollow>();
  registry.Add<ParticleSystemComponent>();
  registry.Add<TrailRendererComponent>();
  registry.Add<VolumeProfileComponent>();
}

}  // namespace Vorn::Core::Components
