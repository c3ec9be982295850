#pragma once
// Copies of scene objects: a template or a live object is copied through its stored form,
// written fresh just before the copy (so entities store their current actions), and read
// back as a new hierarchy. References that point inside the copied hierarchy point at the
// copies; references that point outside keep their targets. The copy gets fresh actions
// and no listeners, and is wired when its scene brings it to life.

#include <memory>

#include "engine/runtime/Math.h"

namespace Vorn::Engine {

class Scene;
class SceneObject;

// The copy as an inert hierarchy (after-load notifications sent), for callers that
// assemble it further before handing it to a scene.
std::unique_ptr<SceneObject> CopyInert(const SceneObject& original);

// A live copy in `scene`, as the last child of `parent` or as a root. Under a parent the
// copy keeps the original's local pose; at the root it takes the original's world pose.
SceneObject& Instantiate(const SceneObject& original, Scene& scene, SceneObject* parent = nullptr);
// The same, placed at a world position and rotation.
SceneObject& Instantiate(const SceneObject& original, Scene& scene, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);

}  // namespace Vorn::Engine
