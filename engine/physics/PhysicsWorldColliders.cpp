// Colliders in the simulation: which body a collider belongs to, and the simulation
// objects of static colliders and triggers with their poses.

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using namespace BulletMath;
using namespace PhysicsDetail;

// --- mirroring -------------------------------------------------------------------------

void PhysicsWorld::ResolveCollider(Collider& c) {
  DetachFromBullet(c);
  Rigidbody* body = nullptr;
  // Searches from the collider's own object up through its parents, so the nearest body wins. A
  // Rigidbody that does not belong to this world is passed over and the search goes on.
  for (SceneObject* o = &c.Owner(); o && !body; o = o->Parent()) {
    for (std::size_t i = 0; i < o->ComponentCount() && !body; ++i) {
      auto* r = dynamic_cast<Rigidbody*>(&o->ComponentAt(i));
      if (r && r->_world == this) body = r;
    }
  }
  _watchValid = false;
  c._appliedTrigger = c._trigger;
  c._appliedKey = c.CurrentKey();
  c._appliedCenter = c._center;
  c._rebuildShape = false;
  c._layer = c.Owner().Layer();
  c._pending = false;
  c._body = body;
  // A solid collider becomes a part of the body's shape and gets no object of its own. A trigger
  // stays a separate object even on a body, as does a collider without one.
  if (body && !c._appliedTrigger) {
    body->_parts.push_back(&c);
    MarkBodyDirty(*body);
    return;
  }
  if (body) body->_triggers.push_back(&c);
  BuildStandalone(c);
}

// Replaces the simulation object of a static collider or trigger. The old object goes first
// because it points to the shape that is replaced below.
void PhysicsWorld::BuildStandalone(Collider& c) {
  if (c._object) {
    _bullet->world.removeCollisionObject(c._object.get());
    c._object.reset();
  }
  Transform& t = c.GetTransform();
  // Scale and version are stored before anything can fail, so SyncStandalonePose does not retry,
  // and log again, until the transform changes.
  c._appliedScale = t.LossyScale();
  c._version = t.Version();
  c._rebuildShape = false;
  std::string error;
  c._shape = c.BuildShape(c._appliedScale, false, error);
  if (!c._shape) {
    Log::Error(c.Describe() + " is left out of the physics world: " + error);
    return;
  }
  const Vec3 position = t.TransformPoint(c._appliedCenter);
  const Quat rotation = t.Rotation();
  if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
    Log::Error(c.Describe() + " is left out of the physics world: its pose is not finite");
    c._shape.reset();
    return;
  }
  c._object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c._object;
  o.setCollisionShape(c._shape.get());
  o.setWorldTransform(ToBt(position, rotation));
  o.setUserPointer(&c);
  o.setUserIndex(OwnedByCollider);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // A collider with a body reaches this point only as a trigger. It follows the body's transform,
  // hence kinematic instead of static.
  if (c._body) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c._appliedTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // A trigger riding on a body is tested every step; a static collider only by the things
  // that move against it.
  o.setActivationState(c._body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  _bullet->world.addCollisionObject(&o, 1, -1);
}

// Cheap when nothing moved: the transform's version decides. A new scale needs a new shape and
// goes through BuildStandalone, while other changes only move the object.
void PhysicsWorld::SyncStandalonePose(Collider& c) {
  Transform& t = c.GetTransform();
  const std::uint64_t version = t.Version();
  if (version == c._version) return;
  c._version = version;
  const Vec3 scale = t.LossyScale();
  if (!Close(scale, c._appliedScale)) {
    BuildStandalone(c);
    return;
  }
  if (!c._object) return;
  const Vec3 position = t.TransformPoint(c._appliedCenter);
  const Quat rotation = t.Rotation();
  if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
    Log::Error(c.Describe() + ": its pose is not finite; the collider stays where it was");
    return;
  }
  c._object->setWorldTransform(ToBt(position, rotation));
  // Both transforms are set alike so that Bullet sees a jump and derives no velocity from the
  // move.
  c._object->setInterpolationWorldTransform(c._object->getWorldTransform());
  // A sleeping static object's bounds may not be refreshed by the step, so they are updated here.
  _bullet->world.updateSingleAabb(c._object.get());
}

}  // namespace Vorn::Engine
