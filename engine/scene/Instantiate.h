#pragma once
// Copies of scene objects: a template or a live object is copied field by field through the
// registry, with the result its stored form would give, but without writing or reading any
// text. References that point inside the copied hierarchy point at the copies; references
// that point outside keep their targets. An entity's copy gets fresh actions made from the
// current values of its actions' stored fields and no listeners, and is wired when its
// scene brings it to life. A field that loading would refuse is reported as loading
// reports it, naming the copy, and the copy is made without it.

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
