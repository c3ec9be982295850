#pragma once
// Marks a scene object's geometry as input to the navigation mesh: a mesh or a box, in the
// object's world pose, either walkable ground of one area or an obstacle that blocks.
// NavigationWorld gathers every enabled source of the loaded scenes when it builds.

#include <cstdint>

#include "engine/reflection/Registry.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {

enum class NavMeshSourceShape : std::int32_t { Box = 0, Mesh = 1 };

class NavMeshSource : public Component {
 public:
  static constexpr int AreaCount = 32;

  NavMeshSourceShape shape = NavMeshSourceShape::Box;
  // Shape Mesh: the triangles, in the object's local space, counter-clockwise seen from
  // above for ground that faces up.
  Ref<Mesh> mesh;
  // Shape Box: centre and full size in the object's local space.
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  // False: an obstacle. Agents keep their radius away from it and nothing on or under it
  // is walkable.
  bool walkable = true;
  // Area index 0..31 of walkable ground; bit `area` of a query's area mask selects it.
  std::int32_t area = 0;

  static void Reflect(Reflection::TypeBuilder<NavMeshSource>& t);
};

}  // namespace Vorn::Engine
