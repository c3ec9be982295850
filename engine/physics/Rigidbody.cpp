#include "engine/physics/Rigidbody.h"

namespace Vorn::Engine {

void Rigidbody::Reflect(Reflection::TypeBuilder<Rigidbody>& t) {
  t.Name("Vorn.Engine.Rigidbody").Base<Component>();
  t.Field("mass", &Rigidbody::mass);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("useGravity", &Rigidbody::useGravity);
}

}  // namespace Vorn::Engine
