/*
 * Adds the physics component types to the given registry; Registry::Insert refuses a type whose
 * base is not yet present, so base types must come before derived ones.
 */
#include "engine/physics/Register.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Engine::Physics {

void RegisterAll(Reflection::Registry& registry) {
  registry.Add<Rigidbody>();
  registry.Add<Collider>();
  registry.Add<BoxCollider>();
  registry.Add<SphereCollider>();
  registry.Add<CapsuleCollider>();
  registry.Add<MeshCollider>();
  registry.Add<ConfigurableJoint>();
}

}  // namespace Vorn::Engine::Physics
