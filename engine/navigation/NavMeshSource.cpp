/*
 * Describes the component's six fields, on top of those of its base Component, to the reflection
 * registry, so that Json can write and read them by name.
 */
#include "engine/navigation/NavMeshSource.h"

namespace Vorn::Engine {

void NavMeshSource::Reflect(Reflection::TypeBuilder<NavMeshSource>& t) {
  t.Name("Vorn.Engine.NavMeshSource").Base<Component>();
  t.Field("shape", &NavMeshSource::shape);
  t.Field("mesh", &NavMeshSource::mesh);
  t.Field("center", &NavMeshSource::center);
  t.Field("size", &NavMeshSource::size);
  t.Field("walkable", &NavMeshSource::walkable);
  t.Field("area", &NavMeshSource::area);
}

}  // namespace Vorn::Engine
