/*
 * Rebuilds a pointer set from scratch for both flavours. Old pointers are destroyed and the
 * caller's list emptied before the targets are gathered again, so an early return leaves that list
 * empty and not full of dead references.
 */
#include "modules/pointers/components/PointerSet.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Instantiate.h"

namespace Vorn::EnemyPointers::Components::Detail {

void MakePointers(Engine::Component& owner, PointerTargetsList& targets, const Engine::SceneObject* prefab,
                  std::vector<Engine::Ref<PointerInstance>>& instances) {
  Engine::Application* app = owner.App();
  for (const Engine::Ref<PointerInstance>& instance : instances) {
    if (PointerInstance* pointer = instance.Get(); pointer != nullptr && app != nullptr) app->Destroy(pointer->Owner());
  }
  instances.clear();
  // Must come before the loop below, which reads the list this call gathers.
  targets.Refresh();
  Engine::Scene* scene = owner.Owner().GetScene();
  if (scene == nullptr) return;
  if (prefab == nullptr) {
    Engine::Log::Warning(owner.Describe() + ": pointerPrefab is not set, so no pointer is made");
    return;
  }
  for (const Engine::Ref<PointerTarget>& target : targets.PointerTargets) {
    // Empty references get no pointer, so three entries with one empty make two pointers.
    if (!target) continue;
    Engine::SceneObject& copy = Engine::Instantiate(*prefab, *scene, &owner.Owner());
    auto* pointer = copy.GetComponent<PointerInstance>();
    if (pointer == nullptr) {
      Engine::Log::Error(owner.Describe() + ": the pointer template '" + prefab->Name() +
                         "' carries no PointerInstance, so no pointer is made");
      if (app != nullptr) app->Destroy(copy);
      // Each copy comes from the same template, so the first one without a PointerInstance ends
      // the loop; that copy is destroyed first so it does not stay in the scene.
      return;
    }
    pointer->PointerTarget = target;
    instances.emplace_back(pointer);
  }
}

}  // namespace Vorn::EnemyPointers::Components::Detail
