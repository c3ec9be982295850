/*
 * Gathers a chunk's regrowing parts and jointed bodies from its object tree and switches those
 * bodies between kinematic and free. Configure fills the lists and puts the bodies to sleep at
 * once; later Sleep and WakeUp calls work on the stored list without searching again.
 */
#include "game/brumo/components/ChunkComponent.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/runtime/SceneObject.h"

namespace Game::Brumo::Components {

namespace {

// Visits a parent before its children, so regenerateObjects follows the order of the hierarchy.
// With `bodies` false, only that list grows.
void Gather(Vorn::Engine::SceneObject& object, ChunkComponent& chunk, bool bodies) {
  for (auto* regenerate : object.GetComponents<RegenerateComponent>()) chunk.regenerateObjects.emplace_back(regenerate);
  if (bodies) {
    auto* body = object.GetComponent<Vorn::Engine::Rigidbody>();
    if (body != nullptr && !body->Kinematic() && object.GetComponent<Vorn::Engine::ConfigurableJoint>() != nullptr)
      chunk.rigidbodies.emplace_back(body);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Gather(object.Child(i), chunk, bodies);
}

}  // namespace

void ChunkComponent::SetChunkPos(const Vorn::Engine::Vec2& cell) {
  const Vorn::Engine::Vec2 d = cell - _chunkPos;
  // A chunk that already holds the cell, such as a fresh one set to (0, 0), stays silent.
  if (glm::dot(d, d) < 1e-10f) return;
  // Stored before the port fires, so a listener that reads ChunkPos gets the new cell.
  _chunkPos = cell;
  PositionChanged.Invoke();
}

void ChunkComponent::Sleep() {
  for (const auto& body : rigidbodies) {
    if (body) body->SetKinematic(true);
  }
}

void ChunkComponent::WakeUp() {
  for (const auto& body : rigidbodies) {
    if (body) body->SetKinematic(false);
  }
}

void ChunkComponent::Configure() {
  regenerateObjects.clear();
  // A copy of a chunk that was made already holds its (sleeping, so kinematic) bodies,
  // which a fresh search would no longer find; it keeps them.
  bool keptBodies = false;
  // One live reference is enough to keep the list.
  for (const auto& body : rigidbodies) keptBodies = keptBodies || static_cast<bool>(body);
  if (!keptBodies) rigidbodies.clear();
  Gather(Owner(), *this, !keptBodies);
  Sleep();
}

void ChunkComponent::Reflect(Vorn::Core::Base::NodeBuilder<ChunkComponent>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Field("regenerateObjects", &ChunkComponent::regenerateObjects);
  t.Field("rigidbodies", &ChunkComponent::rigidbodies);
  t.Output<&ChunkComponent::PositionChanged>("PositionChanged");
  t.Field("_chunkSize", &ChunkComponent::_chunkSize).Private().Stored().Above(0);
  t.Field("_chunkPos", &ChunkComponent::_chunkPos).Private().Stored();
  t.Method<&ChunkComponent::Sleep>("Sleep");
  t.Method<&ChunkComponent::WakeUp>("WakeUp");
}

}  // namespace Game::Brumo::Components
