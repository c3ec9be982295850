#pragma once
// A burst of objects flying from its own object to a target along curves (coins to the
// counter, crumbs to the creature): made and hidden when the component is created, released
// once by Spawn(). Each object flies its own time along a quadratic curve through a control
// point fanned out around the direction to the target, and is hidden on arrival.

#include <cstdint>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

class AttractorPooler final : public Vorn::Engine::Component {
 public:
  // Releases the burst; a second call does nothing.
  void Spawn();

  Vorn::Engine::Ref<Vorn::Engine::SceneObject>& Prefab() { return _prefab; }
  Vorn::Engine::Ref<Vorn::Engine::Transform>& Target() { return _target; }
  const std::vector<Vorn::Engine::Ref<Vorn::Engine::SceneObject>>& Objects() const { return _objects; }
  bool Spawned() const { return _spawned; }

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<AttractorPooler>& t);

 protected:
  void Created() override;
  void Update() override;

 private:
  Vorn::Engine::Ref<Vorn::Engine::SceneObject> _prefab;
  Vorn::Engine::Ref<Vorn::Engine::Transform> _target;
  float _time = 1.0f;
  float _timeRandom = 0.1f;
  std::int32_t _amount = 1;
  float _force = 1.0f;
  float _forceRandom = 0.5f;
  float _spread = 45.0f;
  std::vector<Vorn::Engine::Ref<Vorn::Engine::SceneObject>> _objects;
  std::vector<Vorn::Engine::Vec3> _p1;
  std::vector<float> _T;
  std::vector<float> _t;
  bool _spawned = false;
};
