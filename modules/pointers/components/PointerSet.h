#pragma once
// What both pointer flavours do on Refresh: the old pointers go, the targets list is
// gathered again, and one pointer is made from the template per target, as a child of the
// pointer component's object.

#include <vector>

#include "engine/runtime/Object.h"
#include "modules/pointers/components/PointerInstance.h"
#include "modules/pointers/components/PointerTargetsList.h"

namespace Vorn::Engine {
class Component;
class SceneObject;
}  // namespace Vorn::Engine

namespace Vorn::EnemyPointers::Components::Detail {

void MakePointers(Engine::Component& owner, PointerTargetsList& targets, const Engine::SceneObject* prefab,
                  std::vector<Engine::Ref<PointerInstance>>& instances);

}  // namespace Vorn::EnemyPointers::Components::Detail
