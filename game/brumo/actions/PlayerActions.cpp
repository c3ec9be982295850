// The player creature's actions: made and brought back, followed by the camera rig, the
// camera shaken by its speed, and the one-line helpers of its graphs.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/camerarig/CameraRig.h"
#include "engine/device/Device.h"
#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Instantiate.h"
#include "game/brumo/actions/CameraFollowComponent.h"
#include "game/brumo/actions/CanvasGroupSetAlpha.h"
#include "game/brumo/actions/ConnectToVirtualCamera.h"
#include "game/brumo/actions/DisableObject.h"
#include "game/brumo/actions/EnableObject.h"
#include "game/brumo/actions/GrowTransform.h"
#include "game/brumo/actions/InstantiatePlayerPrefab.h"
#include "game/brumo/actions/PlayVibration.h"
#include "game/brumo/actions/RegeneratePlayerPrefab.h"
#include "game/brumo/actions/ShakeBySpeed.h"
#include "modules/kinematics/KinematicMovable.h"

namespace Game::Brumo::Actions {

using Vorn::Engine::Log;

namespace {
constexpr const char* Group = "Brumo";
}  // namespace

// Every check comes before Instantiate, so a failed run leaves the scene, _made and the chunk
// optimizer's player as they were. On success the new creature is wired to the joystick axis and
// published as the player.
bool InstantiatePlayerPrefab::Action() {
  Vorn::Engine::SceneObject& parent = _transformComponent->Owner();
  const std::int32_t level = _quantitativeResourceHandler->Primary().Amount();
  std::shared_ptr<Models::PlayerPrefabModel> entry;
  try {
    // AtLevel throws for a level outside the list. Catching std::out_of_range here turns that into
    // a log entry naming the object and a stopped chain; other exceptions pass through.
    entry = _playerPrefabHolder->List().AtLevel(level);
  } catch (const std::out_of_range& e) {
    Log::Error(std::string("InstantiatePlayerPrefab on '") + parent.Name() + "': " + e.what() +
               "; no creature is made");
    return false;
  }
  const Vorn::Engine::SceneObject* prefab = entry->Prefab().Get();
  if (prefab == nullptr) {
    Log::Error(std::string("InstantiatePlayerPrefab on '") + parent.Name() + "': the creature of level " +
               std::to_string(level) + " has no template; no creature is made");
    return false;
  }
  // Tested on the template rather than on the copy, so a creature that could not take the
  // joystick's input is never made.
  if (prefab->GetComponent<Vorn::JoysticToRigidbody::Components::KinematicMovable>() == nullptr) {
    Log::Error(std::string("InstantiatePlayerPrefab on '") + parent.Name() + "': the creature template '" +
               prefab->Name() + "' has no Vorn.JoysticToRigidbody.Components.KinematicMovable; no creature is made");
    return false;
  }
  Vorn::Engine::Scene* scene = parent.GetScene();
  // A parent that is in no scene gives the creature nowhere to go; the chain stops without a log
  // entry.
  if (scene == nullptr) return false;
  // The creature is made as a child of this action's object, with a zero position and the identity
  // rotation (w = 1 comes first in the quaternion).
  Vorn::Engine::SceneObject& creature = Vorn::Engine::Instantiate(*prefab, *scene, Vorn::Engine::Vec3(0.0f),
                                                                  Vorn::Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), &parent);
  // A further run makes another creature and moves this reference and the optimizer's player on to
  // the newest one.
  _made.Reset(&creature);
  // Connects the creature to the axis held by the Axis2D holder, which therefore has to be set up
  // before this action runs.
  if (auto* movable = creature.GetComponent<Vorn::JoysticToRigidbody::Components::KinematicMovable>())
    movable->InputAxis = _axis2DHolder->axis2d;
  // RegeneratePlayerPrefab finds the creature through this reference, so it has nothing to bring
  // back until this line has run.
  _chunkOptimizer->player.Reset(&creature.GetTransform());
  return true;
}

void InstantiatePlayerPrefab::Reflect(Vorn::Core::Base::NodeBuilder<InstantiatePlayerPrefab>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_transformComponent", &InstantiatePlayerPrefab::_transformComponent).Private();
  t.Field("_quantitativeResourceHandler", &InstantiatePlayerPrefab::_quantitativeResourceHandler).Private();
  t.Field("_playerPrefabHolder", &InstantiatePlayerPrefab::_playerPrefabHolder).Private();
  t.Field("_axis2DHolder", &InstantiatePlayerPrefab::_axis2DHolder).Private();
  t.Field("_chunkOptimizer", &InstantiatePlayerPrefab::_chunkOptimizer).Private();
  t.Field("_made", &InstantiatePlayerPrefab::_made).Private();
}

// Brings back the existing creature instead of making a new one: it is shifted by a random step on
// the ground and switched on again, so its components and their state stay in use.
bool RegeneratePlayerPrefab::Action() {
  Vorn::Engine::Transform* player = _chunkOptimizer->player.Get();
  // With no player made yet, or its reference empty, there is nothing to move and the chain still
  // goes on.
  if (player == nullptr) return true;
  Vorn::Engine::Random& random = _chunkOptimizer->App()->GetRandom();
  // Range(int, int) leaves out its upper end.
  const int i = random.Range(-2, 3);
  // Both i and j lie between -2 and 2, which gives 25 possible offsets in steps of 10 units. For
  // example, i = -2 and j = 1 move the creature by (-20, 0, 10); when both are 0 it comes back
  // where it was.
  const int j = random.Range(-2, 3);
  // The offset is relative to where the creature stands now, and its height is kept.
  player->SetPosition(player->Position() + Vorn::Engine::Vec3(10.0f * i, 0.0f, 10.0f * j));
  // Activated only after the move, so the creature does not become active at its old place first.
  player->Owner().SetActive(true);
  return true;
}

void RegeneratePlayerPrefab::Reflect(Vorn::Core::Base::NodeBuilder<RegeneratePlayerPrefab>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_chunkOptimizer", &RegeneratePlayerPrefab::_chunkOptimizer).Private();
}

// The component only carries data: ConnectToVirtualCamera reads the offset and passes it to the
// rig as it is, so the finite-number rule is set here on the field.
void CameraFollowComponent::Reflect(Vorn::Core::Base::NodeBuilder<CameraFollowComponent>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
  t.Field("offset", &CameraFollowComponent::offset).With(Vorn::Engine::Json::Finite());
}

// Points the camera's rig at this creature. A missing camera is treated as a setup error and
// throws, while a camera without a rig is logged and stops the chain; in both cases no rig is
// changed.
bool ConnectToVirtualCamera::Action() {
  Vorn::Engine::Camera* camera = _cameraComponent->Camera.Get();
  if (camera == nullptr) throw Vorn::Engine::ConfigurationError("Camera is not set");
  // The search starts at the camera's own object, so the rig may sit on it or below it, but not
  // beside or above it.
  Vorn::Engine::VirtualCamera* rig = Vorn::Engine::VirtualCamera::FindUnder(camera->Owner());
  if (rig == nullptr) {
    Log::Error("ConnectToVirtualCamera on '" + _transform->Owner().Name() + "': the camera '" + camera->Owner().Name() +
               "' has no Vorn.Engine.VirtualCamera on it or under it");
    return false;
  }
  Vorn::Engine::Transform& creature = _transform->GetTransform();
  // Follow and look-at get the same transform, so the rig keeps its place relative to the creature
  // and also aims at it. A newly made creature needs its own run of this action to become the
  // target.
  rig->SetFollow(&creature);
  rig->SetLookAt(&creature);
  rig->SetFollowOffset(_cameraFollow->offset);
  return true;
}

void ConnectToVirtualCamera::Reflect(Vorn::Core::Base::NodeBuilder<ConnectToVirtualCamera>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_transform", &ConnectToVirtualCamera::_transform).Private();
  t.Field("_cameraComponent", &ConnectToVirtualCamera::_cameraComponent).Private();
  t.Field("_cameraFollow", &ConnectToVirtualCamera::_cameraFollow).Private();
}

bool ShakeBySpeed::Action() {
  // The impulse strength is the speed alone, with vertical motion included and direction left out:
  // a velocity of (3, 0, 4) gives 5, and a body at rest gives 0.
  _impulseSource->GenerateImpulse(glm::length(_rigidbody->Velocity()));
  return true;
}

void ShakeBySpeed::Reflect(Vorn::Core::Base::NodeBuilder<ShakeBySpeed>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_rigidbody", &ShakeBySpeed::_rigidbody).Private();
  t.Field("_impulseSource", &ShakeBySpeed::_impulseSource).Private();
}

bool CanvasGroupSetAlpha::Action() {
  Vorn::Engine::Ui::CanvasGroup* group = canvasGroup.Get();
  // The group is a graph parameter that may be left unset; this throws before the dereference and
  // names the parameter to fill in.
  if (group == nullptr) throw Vorn::Engine::ConfigurationError("canvasGroup is not set");
  group->alpha = alpha;
  return true;
}

void CanvasGroupSetAlpha::Reflect(Vorn::Core::Base::NodeBuilder<CanvasGroupSetAlpha>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Parameter("canvasGroup", &CanvasGroupSetAlpha::canvasGroup);
  // The 0 to 1 range is declared on the parameter only; Action assigns alpha without clamping, so
  // code that sets it directly must keep to the range.
  t.Parameter("alpha", &CanvasGroupSetAlpha::alpha).Range(0, 1);
}

bool EnableObject::Action() {
  // Acts on the object that owns the injected transform, so the whole object is switched on rather
  // than a single component.
  _transform->Owner().SetActive(true);
  return true;
}

void EnableObject::Reflect(Vorn::Core::Base::NodeBuilder<EnableObject>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_transform", &EnableObject::_transform).Private();
}

bool DisableObject::Action() {
  // The counterpart of EnableObject: it switches off the very object its transform belongs to, so
  // bringing it back takes a call from elsewhere.
  _transform->Owner().SetActive(false);
  return true;
}

void DisableObject::Reflect(Vorn::Core::Base::NodeBuilder<DisableObject>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_transform", &DisableObject::_transform).Private();
}

}  // namespace Game::Brumo::Actions

namespace Vorn::Game::Quarn2::Actions {

namespace {
// The single way from the port methods to the device. The current device is asked for on each
// call, so no reference to it is kept between vibrations.
void Play(Engine::HapticPreset preset) {
  Engine::Device::Current().PlayHaptic(preset);
}
}  // namespace

void PlayVibration::PlaySelectionVibration() {
  Play(Engine::HapticPreset::Selection);
}
void PlayVibration::PlaySuccessVibration() {
  Play(Engine::HapticPreset::Success);
}
void PlayVibration::PlayWarningVibration() {
  Play(Engine::HapticPreset::Warning);
}
void PlayVibration::PlayFailureVibration() {
  Play(Engine::HapticPreset::Failure);
}
// Light, Medium, Heavy, Rigid and Soft map to the impact presets, while the four methods above use
// presets of the same name as their port.
void PlayVibration::PlayLightVibration() {
  Play(Engine::HapticPreset::LightImpact);
}
void PlayVibration::PlayMediumVibration() {
  Play(Engine::HapticPreset::MediumImpact);
}
void PlayVibration::PlayHeavyVibration() {
  Play(Engine::HapticPreset::HeavyImpact);
}
void PlayVibration::PlayRigidVibration() {
  Play(Engine::HapticPreset::RigidImpact);
}
void PlayVibration::PlaySoftVibration() {
  Play(Engine::HapticPreset::SoftImpact);
}

// Each Input call ties a port to the method it runs, since Action plays nothing. A new preset
// needs the port, its method and a line here.
void PlayVibration::Reflect(Core::Base::NodeBuilder<PlayVibration>& t) {
  t.Base<Core::Base::CoreAction>().Group("Quarn2");
  t.Input<&PlayVibration::Selection, &PlayVibration::PlaySelectionVibration>("Selection");
  t.Input<&PlayVibration::Success, &PlayVibration::PlaySuccessVibration>("Success");
  t.Input<&PlayVibration::Warning, &PlayVibration::PlayWarningVibration>("Warning");
  t.Input<&PlayVibration::Failure, &PlayVibration::PlayFailureVibration>("Failure");
  t.Input<&PlayVibration::Light, &PlayVibration::PlayLightVibration>("Light");
  t.Input<&PlayVibration::Medium, &PlayVibration::PlayMediumVibration>("Medium");
  t.Input<&PlayVibration::Heavy, &PlayVibration::PlayHeavyVibration>("Heavy");
  t.Input<&PlayVibration::Rigid, &PlayVibration::PlayRigidVibration>("Rigid");
  t.Input<&PlayVibration::Soft, &PlayVibration::PlaySoftVibration>("Soft");
}

}  // namespace Vorn::Game::Quarn2::Actions

namespace Game::Brumo::Actions {

bool GrowTransform::Action() {
  Vorn::Engine::Transform& transform = _transform->GetTransform();
  // The cap works on each axis separately. With a maxScale of 3, a uniform scale of 1 and a factor
  // of 1.5 give 1.5, then 2.25, then 3, where it stays. An uneven scale loses its proportions at
  // the cap: (1, 2, 1) times 2 gives (2, 3, 2).
  const Vorn::Engine::Vec3 grown = glm::min(transform.LocalScale() * factor, Vorn::Engine::Vec3(maxScale));
  // Set from code, a factor or cap that is not a positive number would spread into the
  // creature's whole hierarchy; the scale stays.
  if (!std::isfinite(grown.x + grown.y + grown.z) || grown.x <= 0.0f || grown.y <= 0.0f || grown.z <= 0.0f) return true;
  // Reached only with three positive axes whose sum is finite; one NaN or infinite axis makes the
  // sum non-finite, so a single test covers all three.
  transform.SetLocalScale(grown);
  return true;
}

void GrowTransform::Reflect(Vorn::Core::Base::NodeBuilder<GrowTransform>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group(Group);
  t.Field("_transform", &GrowTransform::_transform).Private();
  t.Parameter("factor", &GrowTransform::factor).Above(0);
  t.Parameter("maxScale", &GrowTransform::maxScale).Above(0);
}

}  // namespace Game::Brumo::Actions
