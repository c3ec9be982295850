/*
 * Describes engine types to the reflection registry. RegisterAll opens the module and adds the
 * types, directly or through the physics, navigation, UI and animation functions, while the
 * Reflect functions here supply base, fields and flags for the core types. A new engine type has
 * to be added in one of those places.
 */
#include "engine/Register.h"

#include "engine/animation/Register.h"
#include "engine/audio/Audio.h"
#include "engine/camerarig/CameraRig.h"
#include "engine/events/EventList.h"
#include "engine/navigation/Register.h"
#include "engine/physics/Register.h"
#include "engine/reflection/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Register.h"

namespace Vorn::Engine {

void Object::Reflect(Reflection::TypeBuilder<Object>& t) {
  t.Hidden().Abstract();
}

void Component::Reflect(Reflection::TypeBuilder<Component>& t) {
  t.Base<Object>().Hidden().Abstract();
}

void Transform::Reflect(Reflection::TypeBuilder<Transform>& t) {
  t.Base<Component>().Hidden();
  // Reflect is a member, so it can take pointers to private fields. The local position, rotation
  // and scale are marked as stored; _version is declared internal and is not among them.
  t.Field("_localPosition", &Transform::_localPosition).Private().Stored();
  t.Field("_localRotation", &Transform::_localRotation).Private().Stored();
  t.Field("_localScale", &Transform::_localScale).Private().Stored();
  t.InternalFrom(&Transform::_version);
}

void RegisterAll(Reflection::Registry& registry) {
  // When BeginModule returns false nothing is added, and the nested RegisterAll calls further down
  // are skipped too.
  if (!registry.BeginModule("Vorn.Engine")) return;
  registry.Add<Object>();
  registry.Add<Component>();
  registry.Add<Transform>();
  // Event lists of every argument list a field uses.
  registry.Add<EventCall>();
  // Each instantiation of the template is a type of its own, so a field with a new argument list
  // needs its own line here.
  registry.Add<EventList<>>();
  registry.Add<EventList<std::int32_t>>();
  registry.Add<Camera>();
  registry.Add<AudioClip>();
  registry.Add<AudioSource>();
  registry.Add<ParticleSystem>();
  registry.Add<TrailRenderer>();
  registry.Add<Volume>();
  registry.Add<SubMesh>();
  registry.Add<Mesh>();
  registry.Add<GeneratedMesh>();
  registry.Add<MaterialColor>();
  registry.Add<MaterialFloat>();
  registry.Add<MaterialTexture>();
  registry.Add<Material>();
  registry.Add<MeshFilter>();
  registry.Add<Renderer>();
  registry.Add<MeshRenderer>();
  registry.Add<SkinnedMeshRenderer>();
  registry.Add<MeshCombiner>();
  registry.Add<FollowBody>();
  registry.Add<VirtualCamera>();
  registry.Add<CameraOffset>();
  registry.Add<ShakeImpulseSource>();
  registry.Add<CameraRig>();
  Physics::RegisterAll(registry);
  Navigation::RegisterAll(registry);
  Ui::RegisterAll(registry);
  registry.Add<KeepAcrossLoads>();
  Animation::RegisterAll(registry);
}

}  // namespace Vorn::Engine
