// The world streamer's actions: chunks following the creature, victims recycled, eaten
// things restored, and the look switch of what stands between the camera and the creature.
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/actions/RegenerateObjects.h"
#include "game/brumo/actions/ReplaceMaterial.h"
#include "game/brumo/actions/RevertMaterial.h"
#include "game/brumo/actions/UpdateChunks.h"
#include "game/brumo/actions/UpdateVictimPool.h"
#include "game/brumo/actions/VisibleCast.h"

namespace Game::Brumo::Actions {

namespace {
constexpr const char* Group = "Brumo";
}  // namespace

bool UpdateChunks::Action() {
  _chunkOptimizer->UpdateChunks();
  return true;
}

void UpdateChunks::Reflect(Vorn::Core::Base::NodeBuilder<UpdateChunks>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_chunkOptimizer", &UpdateChunks::_chunkOptimizer).Private();
}

// Recycles victims around the creature's present position, taking both the pool and the creature
// from the streamer. Either may be unset, for instance before InstantiatePlayerPrefab has handed
// over the creature; the step is then skipped and the chain still goes on.
bool UpdateVictimPool::Action() {
  Components::ChunkOptimizer& world = *_chunkOptimizer;
  VictimPool* pool = world.victimPool.Get();
  const Vorn::Engine::Transform* creature = world.player.Get();
  if (pool != nullptr && creature != nullptr) pool->UpdatePool(creature->Position());
  return true;
}

void UpdateVictimPool::Reflect(Vorn::Core::Base::NodeBuilder<UpdateVictimPool>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_chunkOptimizer", &UpdateVictimPool::_chunkOptimizer).Private();
}

bool RegenerateObjects::Action() {
  // A regeneration may change the list (an object's graph re-gathering); walk a copy.
  const auto objects = _chunkComponent->regenerateObjects;
  for (const auto& object : objects) {
    // Empty references in the list are passed over, so one missing object does not keep the rest
    // from being restored.
    if (object) object->OnRegenerate();
  }
  return true;
}

void RegenerateObjects::Reflect(Vorn::Core::Base::NodeBuilder<RegenerateObjects>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_chunkComponent", &RegenerateObjects::_chunkComponent).Private();
}

// Casts a ray along the transform's forward axis and compares the switcher it finds with the one
// held in the caster. The ports fire only when that changes: going from A to B fires Exited, then
// Entered; going from A to nothing fires Exited alone; staying on A fires neither. The chain goes
// on in each case.
bool VisibleCast::Action() {
  const Vorn::Engine::Transform& from = _transformComponent->GetTransform();
  Components::VisibleCaster& caster = *_visibleCaster;
  const Vorn::Engine::Vec3 forward = from.Forward();
  // Starts 10 units behind the transform, so things just behind it are tested as well; with a ray
  // of 100 units the cast ends 90 units ahead of it.
  const Vorn::Engine::Vec3 origin = from.Position() - 10.0f * forward;
  Components::MaterialSwitcher* hitSwitcher = nullptr;
  // Cleared first, so a run that skips the ray test does not keep the hit of an earlier run.
  _hit = {};
  if (Vorn::Engine::Application* app = caster.App();
      app != nullptr && std::isfinite(origin.x + origin.y + origin.z + forward.x + forward.y + forward.z)) {
    auto* physics = Vorn::Engine::PhysicsWorld::Find(*app);
    // A hit on an object without a MaterialSwitcher leaves hitSwitcher null and is handled below
    // just like a miss.
    if (physics != nullptr && physics->RayTest(origin, forward, _hit, 100.0f, LayerMask) && _hit.sceneObject != nullptr)
      hitSwitcher = _hit.sceneObject->GetComponent<Components::MaterialSwitcher>();
  }
  if (hitSwitcher != nullptr) {
    if (hitSwitcher == caster.switcher.Get()) return true;
    // The order matters because ReplaceMaterial and RevertMaterial read the switcher from the
    // caster: Exited has to fire while the old one is still held, and Entered after the new one is
    // stored. Otherwise the look would change on the wrong object.
    if (caster.switcher) CastedSwitcherExited.Invoke();
    caster.switcher.Reset(hitSwitcher);
    CastedSwitcherEntered.Invoke();
    return true;
  }
  if (caster.switcher) {
    // Fired before the reference is cleared; afterwards RevertMaterial would find no switcher and
    // stop its chain, leaving the replaced look on.
    CastedSwitcherExited.Invoke();
    caster.switcher.Reset();
  }
  return true;
}

void VisibleCast::Reflect(Vorn::Core::Base::NodeBuilder<VisibleCast>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_transformComponent", &VisibleCast::_transformComponent).Private();
  t.Field("_visibleCaster", &VisibleCast::_visibleCaster).Private();
  t.Output<&VisibleCast::CastedSwitcherEntered>("CastedSwitcherEntered");
  t.Output<&VisibleCast::CastedSwitcherExited>("CastedSwitcherExited");
  t.InternalFrom(&VisibleCast::_hit);
}

// Works on whichever switcher VisibleCast has stored in the shared caster, and stops the chain
// when none is held.
bool ReplaceMaterial::Action() {
  Components::MaterialSwitcher* switcher = _visibleCaster->switcher.Get();
  if (switcher == nullptr) return false;
  switcher->ReplaceMaterial();
  return true;
}

void ReplaceMaterial::Reflect(Vorn::Core::Base::NodeBuilder<ReplaceMaterial>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_visibleCaster", &ReplaceMaterial::_visibleCaster).Private();
}

bool RevertMaterial::Action() {
  Components::MaterialSwitcher* switcher = _visibleCaster->switcher.Get();
  if (switcher == nullptr) return false;
  switcher->RevertMaterial();
  return true;
}

void RevertMaterial::Reflect(Vorn::Core::Base::NodeBuilder<RevertMaterial>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_visibleCaster", &RevertMaterial::_visibleCaster).Private();
}

}  // namespace Game::Brumo::Actions
