/*
 * Turns an original scene object into a parked pool item and words the log messages of the pool
 * template. Both InactiveCopy overloads share one helper, which owns the copy until the parent or
 * scene takes it over; the returned reference points into that new owner. The report functions
 * change no pool state: BasePool decides what to skip or return.
 */
#include "core/pool/BasePool.h"

#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Instantiate.h"

namespace Vorn::Core::Packages::ObjectsPool::Components {

namespace {

std::unique_ptr<Engine::SceneObject> InactiveInert(const Engine::SceneObject& original) {
  std::unique_ptr<Engine::SceneObject> copy = Engine::CopyInert(original);
  copy->SetActive(false);
  return copy;
}

}  // namespace

Engine::SceneObject& PoolSupport::InactiveCopy(const Engine::SceneObject& original, Engine::SceneObject& parent) {
  return parent.AddChild(InactiveInert(original));
}

Engine::SceneObject& PoolSupport::InactiveCopy(const Engine::SceneObject& original, Engine::Scene& scene) {
  return scene.Add(InactiveInert(original));
}

// Logged per failed item, so a batch of 5 that makes nothing logs this five times.
void PoolSupport::ReportMissingItem(const Engine::Component& pool) {
  Engine::Log::Error(pool.Describe() + ": the pool could not make an item");
}

void PoolSupport::ReportDry(const Engine::Component& pool) {
  Engine::Log::Error(pool.Describe() + ": GetFromPool found no free item and could not make one; it returns none");
}

// With 0 or -3, InstantiatePool's loop never runs, and GetFromPool later asks ExpandPool for 1.
void PoolSupport::ReportSmallPoolSize(const Engine::Component& pool, int poolSize) {
  Engine::Log::Warning(pool.Describe() + ": _poolSize is " + std::to_string(poolSize) +
                       "; the pool makes no item now and one at a time whenever it runs dry");
}

void PoolSupport::ReportEmptyReturn(const Engine::Component& pool) {
  Engine::Log::Warning(pool.Describe() + ": ReturnToPool of an empty or destroyed item; nothing was returned");
}

}  // namespace Vorn::Core::Packages::ObjectsPool::Components
