#pragma once
// A character's current route: a path on the navigation mesh and the corner it heads for,
// or, in forward mode, a straight target point. The pathfinding actions fill it; the movers
// (KinematicMoveAI, KinematicRotateAI, MoveVictimToTarget) read it every physics step.
//
// When the mesh under a path is built again (NavigationWorld::Build or RebuildArea, as the
// streamed level does for a moved chunk), the component renews its path at once: from where
// the character stands to the same end, partial if the end can no longer be reached, and
// fires Renewed. A path that cannot be renewed is emptied, so the movers end it and the
// graph picks a new target.

#include <cstdint>

#include "core/base/CoreComponent.h"
#include "engine/navigation/NavPath.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {
class NavigationWorld;
}

namespace Vorn::Pathfinding::Components {

// Every query of the pathfinding nodes looks this far for the mesh, over all areas.
inline constexpr float SampleDistance = 10.0f;

class PathComponent final : public Core::Base::CoreComponent {
 public:
  Core::Base::InputCorePort Reset;
  Engine::NavPath path;
  std::int32_t currentCorner = 0;
  bool forwardPath = false;
  Engine::Vec3 forwardPoint{0.0f};
  // False: a rebuilt mesh leaves the path as it was.
  bool renewOnRebuild = true;
  // Fired after the path was renewed on a rebuilt mesh.
  Core::Base::OutputCorePort Renewed;

  // Empties the path's corners, heads for corner 0 and leaves forward mode.
  void ResetPath();

  int CornerCount() const { return static_cast<int>(path.CornerCount()); }
  // Whether currentCorner names a corner of the path.
  bool HasCurrentCorner() const { return currentCorner >= 0 && currentCorner < CornerCount(); }
  // Corner currentCorner; only while HasCurrentCorner().
  const Engine::Vec3& CurrentCornerPoint() const { return path.Corners()[static_cast<std::size_t>(currentCorner)]; }

  // The application's navigation service when it holds a mesh; otherwise null, with one
  // warning per component until a mesh is built.
  Engine::NavigationWorld* Navigation();
  // The nearest mesh point within SampleDistance of `point`.
  bool Sample(const Engine::Vec3& point, Engine::Vec3& onMesh);

  // Renews the path from the character's position to its last corner now. False when there
  // is nothing to renew (forward mode, no corner left) or it failed; a failure empties it.
  bool RenewPath();
  // How many times the path was renewed on a rebuilt mesh.
  int RenewCount() const { return _renewCount; }

  static void Reflect(Core::Base::NodeBuilder<PathComponent>& t);

 protected:
  void Configure() override;
  void Destroying() override;

 private:
  void MeshChanged(const Engine::NavMeshChange& change);
  bool Crosses(const Engine::NavMeshChange& change, float margin) const;

  Engine::NavigationWorld* _navigation = nullptr;
  bool _warnedNoMesh = false;
  int _renewCount = 0;
};

}  // namespace Vorn::Pathfinding::Components
