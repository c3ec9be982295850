/*
 * Holds a character's route and keeps it usable while the navigation mesh changes. Configure
 * subscribes to the service's change events and Destroying unsubscribes. In between, MeshChanged
 * decides whether a change touches the part still to be walked, and if so has RenewPath search
 * again to the same end. Sampling and searching both rely on Navigation, which yields the service
 * only while it has a mesh.
 */
#include "modules/pathfinding/components/PathComponent.h"

#include <algorithm>

#include "engine/json/Json.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Pathfinding::Components {

using Engine::NavigationWorld;

void PathComponent::Configure() {
  path.Clear();
  if (Engine::Application* app = App()) {
    _navigation = &NavigationWorld::Of(*app);
    _navigation->AddChangeListener(NavigationWorld::ChangeListener::Bind<&PathComponent::MeshChanged>(this));
  }
}

// The listener is bound to this object, so it must be removed before the object goes away, with
// the same binding that was added.
void PathComponent::Destroying() {
  if (_navigation != nullptr) {
    _navigation->RemoveChangeListener(NavigationWorld::ChangeListener::Bind<&PathComponent::MeshChanged>(this));
    _navigation = nullptr;
  }
}

void PathComponent::ResetPath() {
  path.Clear();
  currentCorner = 0;
  forwardPath = false;
}

// Looks the service up again if Configure found no application. Finding a mesh clears the warning
// flag, so losing the mesh later is reported once more.
NavigationWorld* PathComponent::Navigation() {
  if (_navigation == nullptr) {
    if (Engine::Application* app = App()) _navigation = &NavigationWorld::Of(*app);
  }
  if (_navigation != nullptr && _navigation->HasMesh()) {
    _warnedNoMesh = false;
    return _navigation;
  }
  // Characters ask every step; one line says what is wrong until a mesh is built.
  if (!_warnedNoMesh) {
    _warnedNoMesh = true;
    Engine::Log::Warning(Describe() +
                         ": there is no navigation mesh, so no path can be found; build one (the "
                         "BuildNavMesh action, or NavigationWorld::Build) once the level is in place");
  }
  return nullptr;
}

bool PathComponent::Sample(const Engine::Vec3& point, Engine::Vec3& onMesh) {
  NavigationWorld* nav = Navigation();
  if (nav == nullptr) return false;
  Engine::NavPoint hit;
  // On failure onMesh keeps its old value, so callers must check the result before using it.
  if (!nav->NearestPoint(point, SampleDistance, Engine::NavAreas::All, hit, this)) return false;
  onMesh = hit.position;
  return true;
}

bool PathComponent::RenewPath() {
  // MeshChanged has tested this already, but RenewPath is public and can be called directly.
  if (forwardPath || !HasCurrentCorner()) return false;
  // Copied, not referenced, because FindPath writes its result into the same path.
  const Engine::Vec3 end = path.Corners().back();
  Engine::Vec3 from, to;
  NavigationWorld* nav = Navigation();
  const bool found = nav != nullptr && Sample(GetTransform().Position(), from) && Sample(end, to) &&
                     nav->FindPath(from, to, Engine::NavAreas::All, path, this) && path.CornerCount() > 1;
  // Reset on success and failure alike: the old index means nothing in a new or emptied path.
  currentCorner = 0;
  if (!found) {
    path.Clear();
    return false;
  }
  ++_renewCount;
  Renewed.Invoke();
  return true;
}

bool PathComponent::Crosses(const Engine::NavMeshChange& change, float margin) const {
  // A change of the whole mesh touches any route, so no segment needs testing.
  if (change.whole) return true;
  // What is left to walk: from where the character stands to the current corner and on.
  const auto& corners = path.Corners();
  Engine::Vec3 from = GetTransform().Position();
  // At corner 2 of 5 the segments tested are character to 2, 2 to 3 and 3 to 4; corners already
  // passed are ignored. The cast needs currentCorner to be non-negative, which MeshChanged ensures
  // through HasCurrentCorner.
  for (std::size_t i = static_cast<std::size_t>(currentCorner); i < corners.size(); ++i) {
    if (change.Crosses(from, corners[i], margin)) return true;
    from = corners[i];
  }
  return false;
}

void PathComponent::MeshChanged(const Engine::NavMeshChange& change) {
  if (!renewOnRebuild || forwardPath || !HasCurrentCorner()) return;
  // Without a mesh there is nothing to search on, so the route is dropped without trying
  // RenewPath.
  if (!change.hasMesh) {
    path.Clear();
    currentCorner = 0;
    return;
  }
  // The agent has width, so a change within its radius of the line counts as touching the route.
  const float margin = _navigation != nullptr ? _navigation->Settings().agentRadius : 0.0f;
  if (!Crosses(change, margin)) return;
  Engine::Application::Guard(*this, "RenewPath", [this] { RenewPath(); });
}

void PathComponent::Reflect(Core::Base::NodeBuilder<PathComponent>& t) {
  t.Base<Core::Base::CoreComponent>().Group("Pathfinding");
  t.Input<&PathComponent::Reset, &PathComponent::ResetPath>("Reset");
  t.Field("path", &PathComponent::path).NotStored().ReadOnly();
  t.Field("currentCorner", &PathComponent::currentCorner).AtLeast(0);
  t.Field("forwardPath", &PathComponent::forwardPath);
  t.Field("forwardPoint", &PathComponent::forwardPoint).With(Engine::Json::Finite());
  t.Field("renewOnRebuild", &PathComponent::renewOnRebuild);
  t.Output<&PathComponent::Renewed>("Renewed");
  t.InternalFrom(&PathComponent::_navigation);
  t.Method<&PathComponent::ResetPath>("ResetPath");
}

}  // namespace Vorn::Pathfinding::Components
