#pragma once
// A rigid body. This is the data model the behaviour layer reads and writes; the physics
// world mirrors it into the simulation.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Engine {

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;

  const Vec3& Velocity() const { return _velocity; }
  void SetVelocity(const Vec3& v) { _velocity = v; }
  const Vec3& AngularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(const Vec3& v) { _angularVelocity = v; }

  static void Reflect(Reflection::TypeBuilder<Rigidbody>& t);

 private:
  Vec3 _velocity{0};
  Vec3 _angularVelocity{0};
};

}  // namespace Vorn::Engine
