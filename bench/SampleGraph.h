/*
 * Registers the reflected types and fills a caller's scene object with a small connected graph.
 * Callers run RegisterOnce first, then Populate on each object they create; the object stays the
 * caller's.
 */
#pragma once
// The sample graph the loading and instantiating benchmarks share: a scene object whose
// entity has an update handler feeding two chained actions and a transform component, and
// an audio source beside it.

#include "core/Register.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/base/NodeBuilder.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/Register.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Bench {

using Core::Base::CoreAction;
using Core::Base::CoreEntity;
using Core::Base::CoreEntityExtensions;

class Nudge final : public CoreAction {
 public:
  float amount = 0.5f;
  static void Reflect(Core::Base::NodeBuilder<Nudge>& t) {
    t.Base<CoreAction>();
    t.Parameter("amount", &Nudge::amount);
    t.Field("_transform", &Nudge::_transform).Private();
  }

 protected:
  // Reads neither amount nor _transform, so a run of the graph costs little beyond the graph's own
  // work.
  bool Action() override { return true; }

 private:
  Core::Base::Injected<Core::Components::TransformComponent> _transform;
};

inline void RegisterOnce() {
  // The initializer of a function static runs on the first call only, so every benchmark can call
  // this without adding the types again.
  static const bool done = [] {
    auto& registry = Engine::Reflection::Registry::Global();
    Engine::RegisterAll(registry);
    Core::RegisterAll(registry);
    registry.Add<Nudge>();
    // An empty sink list applies process-wide and is not restored here.
    Engine::Log::SetSinks({});
    return true;
  }();
  (void)done;
}

inline void Populate(Engine::SceneObject& object) {
  auto& entity = object.AddComponent<CoreEntity>();
  auto* update = CoreEntityExtensions::CreateCoreComponent<Core::Components::UpdateHandler>(entity);
  auto* transform = CoreEntityExtensions::CreateCoreComponent<Core::Components::TransformComponent>(entity);
  update->Validate();
  transform->Validate();
  Core::Base::CoreNodeExtensions::RefreshPortsParent(*update);
  auto* first = CoreEntityExtensions::CreateCoreAction<Nudge>(entity);
  auto* second = CoreEntityExtensions::CreateCoreAction<Nudge>(entity);
  // The second action hangs on the first, not on the handler. AuthoringObject in SceneLoad.cpp
  // spells out this same graph as text, so change both together to keep the loads comparable.
  update->OnUpdate.Connect(first->Execute);
  first->OnExecuted.Connect(second->Execute);
  object.AddComponent<Engine::AudioSource>();
}

}  // namespace Vorn::Bench
