#include "engine/scene/Instantiate.h"

#include <stdexcept>

#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneFile.h"

namespace Vorn::Engine {

std::unique_ptr<SceneObject> CopyInert(const SceneObject& original) {
  if (!original.IsAlive()) throw std::invalid_argument("Cannot copy '" + original.Name() + "': it was destroyed");
  // Writing the stored form is what the before-store notifications are for; the original
  // is not changed in any other way.
  auto& source = const_cast<SceneObject&>(original);
  SceneWriteOptions write;
  write.keepOutsideReferences = true;
  const Json::Value form = SceneFile::WriteObjects({&source}, write);
  SceneReadOptions read;
  read.acceptInstanceIDs = true;
  LoadedObjects loaded = SceneFile::ReadObjects(form, "copy of '" + original.Name() + "'", "$", read);
  if (loaded.roots.empty()) throw std::runtime_error("Copy of '" + original.Name() + "' failed");
  // A copy's settings came from where the original's did, which is what messages name.
  loaded.roots.front()->SetSourceFile(original.SourceFile());
  return std::move(loaded.roots.front());
}

SceneObject& Instantiate(const SceneObject& original, Scene& scene, SceneObject* parent) {
  auto copy = CopyInert(original);
  if (!parent && original.Parent()) {
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.Position());
    to.SetLocalRotation(from.Rotation());
    to.SetLocalScale(from.LossyScale());
  }
  return scene.Add(std::move(copy), parent);
}

SceneObject& Instantiate(const SceneObject& original, Scene& scene, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
  auto copy = CopyInert(original);
  Transform& to = copy->GetTransform();
  if (parent) {
    const Transform& p = parent->GetTransform();
    to.SetLocalPosition(p.InverseTransformPoint(position));
    to.SetLocalRotation(glm::inverse(p.Rotation()) * rotation);
  } else {
    to.SetLocalPosition(position);
    to.SetLocalRotation(rotation);
    if (original.Parent()) to.SetLocalScale(original.GetTransform().LossyScale());
  }
  return scene.Add(std::move(copy), parent);
}

}  // namespace Vorn::Engine
