/*
 * Registers the component's six fields with reflection on top of Component and attaches limits to
 * the numeric ones.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/json/Json.h"

namespace Vorn::Engine {

void NavMeshSource::Reflect(Reflection::TypeBuilder<NavMeshSource>& t) {
  t.Base<Component>();
  t.Field("shape", &NavMeshSource::shape);
  t.Field("mesh", &NavMeshSource::mesh);
  t.Field("center", &NavMeshSource::center).With(Json::Finite());
  t.Field("size", &NavMeshSource::size).AtLeast(0);
  t.Field("walkable", &NavMeshSource::walkable);
  // An index, not a mask; 31 is AreaCount - 1.
  t.Field("area", &NavMeshSource::area).Range(0, 31);
}

}  // namespace Vorn::Engine
