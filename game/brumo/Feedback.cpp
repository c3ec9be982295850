// The creature's small feedback pieces that are engine components: the lagging rotation,
// the burst of attracted objects and the animation states' random parameters.
#include <algorithm>
#include <cmath>

#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "game/brumo/AttractorPooler.h"
#include "game/brumo/SmoothRotate.h"
#include "game/brumo/animation/SBMRandomFloat.h"

using Vorn::Engine::Quat;
using Vorn::Engine::Vec3;

// Starting from the object's present rotation keeps the follower from sweeping in from the
// identity on the first frames.
void SmoothRotate::Created() {
  _rotation = GetTransform().Rotation();
}

// A spherical interpolation written out by hand, because the step may go past the target. The
// result is kept in _rotation and is the starting point of the next frame.
void SmoothRotate::LateUpdate() {
  Vorn::Engine::Application* app = App();
  if (app == nullptr) return;
  // With speed 5 and a frame of 0.02 s, t is 0.1: a tenth of the remaining angle is covered this
  // frame.
  const float t = speed * app->GetTime().DeltaTime();
  const Quat target = GetTransform().Rotation();
  // The shorter way round; an extrapolating step (t > 1) keeps the same sense.
  const Quat to = glm::dot(_rotation, target) < 0.0f ? -target : target;
  // Rounding can carry the dot product of two unit quaternions just past 1, where acos gives NaN,
  // hence the clamp. After the sign choice above, the angle lies between 0 and half pi.
  const float angle = std::acos(std::clamp(glm::dot(_rotation, to), -1.0f, 1.0f));
  Quat next = to;
  // For nearly equal rotations the sine is close to zero and the division below would blow up, so
  // the target is taken as it is.
  if (angle > 1e-5f) {
    const float s = std::sin(angle);
    next = (std::sin((1.0f - t) * angle) / s) * _rotation + (std::sin(t * angle) / s) * to;
  }
  next = glm::normalize(next);
  // One NaN or infinite component makes the sum non-finite. Storing such a value would spoil the
  // following frames too, since they start from _rotation, so the last good rotation stays.
  if (!std::isfinite(next.x + next.y + next.z + next.w)) return;
  _rotation = next;
  if (Vorn::Engine::SceneObject* follower = source.Get()) follower->GetTransform().SetRotation(_rotation);
}

void SmoothRotate::Reflect(Vorn::Engine::Reflection::TypeBuilder<SmoothRotate>& t) {
  t.Base<Vorn::Engine::Component>();
  t.Field("speed", &SmoothRotate::speed).With(Vorn::Engine::Json::Finite());
  t.Field("source", &SmoothRotate::source);
  t.Field("_rotation", &SmoothRotate::_rotation).Private().Stored();
}

// Prepares the whole burst ahead of time: inactive copies of the prefab, with a curve control
// point and a flight time for each. The vectors run in parallel, index i belonging to one object
// throughout.
void AttractorPooler::Created() {
  Vorn::Engine::Application* app = App();
  Vorn::Engine::Scene* scene = Owner().GetScene();
  const std::size_t amount = static_cast<std::size_t>(std::max(_amount, 0));
  // Sized before the early return below, so the vectors agree in length even when nothing can be
  // made; Update then finds empty references and skips them.
  _objects.assign(amount, {});
  _p1.assign(amount, Vec3(0.0f));
  _T.assign(amount, _time);
  _t.assign(amount, 0.0f);
  const Vorn::Engine::SceneObject* prefab = _prefab.Get();
  if (app == nullptr || scene == nullptr || prefab == nullptr) return;
  const Vec3 own = GetTransform().Position();
  Vec3 d = _target ? _target->Position() - own : Vec3(0.0f);
  const float length = glm::length(d);
  // With no target, or one at the pooler's own place, the direction is zero and the control points
  // fall on the pooler itself.
  d = length > 1e-6f ? d / length : Vec3(0.0f);
  Vorn::Engine::Random& random = app->GetRandom();
  for (std::size_t i = 0; i < amount; ++i) {
    Vorn::Engine::SceneObject& made =
        Vorn::Engine::Instantiate(*prefab, *scene, own, Quat(1.0f, 0.0f, 0.0f, 0.0f), &Owner());
    // The spread is centred on the direction to the target: 90 gives turns from -45 to 45 degrees
    // about the z axis.
    const float angle = glm::radians(random.Range(-_spread * 0.5f, _spread * 0.5f));
    const Vec3 turned = glm::angleAxis(angle, Vec3(0.0f, 0.0f, 1.0f)) * d;
    // With _force 4 and _forceRandom 0.5 the control point lies between -2 and 2 units along the
    // turned direction; a negative value bends the path away from the target first.
    _p1[i] = own + turned * (_force * random.Range(-_forceRandom, _forceRandom));
    _t[i] = 0.0f;
    // With _time 1 and _timeRandom 0.3 flights last 0.7 to 1.3 s. A _timeRandom above _time can
    // give 0 or less, which Update treats as an immediate arrival.
    _T[i] = _time + random.Range(-_timeRandom, _timeRandom);
    made.SetActive(false);
    _objects[i].Reset(&made);
  }
}

// Releases the burst once: _spawned also lets Update run, and a second call returns without waking
// objects that have already arrived.
void AttractorPooler::Spawn() {
  if (_spawned) return;
  _spawned = true;
  for (const auto& object : _objects) {
    if (object) object->SetActive(true);
  }
}

// Moves the objects along quadratic Bezier curves. Both ends are read again in each update, so the
// curve follows a moving pooler or target, while the control point stays where Created put it.
void AttractorPooler::Update() {
  if (!_spawned) return;
  Vorn::Engine::Application* app = App();
  if (app == nullptr) return;
  const float dt = app->GetTime().DeltaTime();
  const Vec3 p0 = GetTransform().Position();
  const Vec3 p2 = _target ? _target->Position() : p0;
  for (std::size_t i = 0; i < _objects.size(); ++i) {
    Vorn::Engine::SceneObject* object = _objects[i].Get();
    if (object == nullptr || !object->ActiveSelf()) continue;
    // A flight time of 0 or less arrives at once rather than dividing by it.
    const float u = _T[i] > 0.0f ? std::clamp(_t[i] / _T[i], 0.0f, 1.0f) : 1.0f;
    // Two blends along the curve's legs and a third between them. At u = 0.5 the position is a
    // quarter p0, half the control point and a quarter p2.
    const Vec3 a = glm::mix(p0, _p1[i], u), b = glm::mix(_p1[i], p2, u);
    object->GetTransform().SetPosition(glm::mix(a, b, u));
    // Time advances after the object is placed, so the first step shows it at the start, and the
    // last one puts it on the target before hiding it.
    if (u < 1.0f) {
      _t[i] += dt;
    } else {
      object->SetActive(false);
    }
  }
}

void AttractorPooler::Reflect(Vorn::Engine::Reflection::TypeBuilder<AttractorPooler>& t) {
  t.Base<Vorn::Engine::Component>();
  t.Field("_prefab", &AttractorPooler::_prefab).Private().Stored();
  t.Field("_target", &AttractorPooler::_target).Private().Stored();
  t.Field("_time", &AttractorPooler::_time).Private().Stored().AtLeast(0);
  t.Field("_timeRandom", &AttractorPooler::_timeRandom).Private().Stored().AtLeast(0);
  t.Field("_amount", &AttractorPooler::_amount).Private().Stored().AtLeast(0);
  t.Field("_force", &AttractorPooler::_force).Private().Stored().With(Vorn::Engine::Json::Finite());
  t.Field("_forceRandom", &AttractorPooler::_forceRandom).Private().Stored().AtLeast(0);
  t.Field("_spread", &AttractorPooler::_spread).Private().Stored().Range(0, 360);
  t.Field("_objects", &AttractorPooler::_objects).Private();
  t.Field("_p1", &AttractorPooler::_p1).Private();
  t.Field("_T", &AttractorPooler::_T).Private();
  t.Field("_t", &AttractorPooler::_t).Private();
  t.Field("_spawned", &AttractorPooler::_spawned).Private();
  t.Method<&AttractorPooler::Spawn>("Spawn");
}

namespace Game::Brumo::AnimationBehaviours {

namespace {

// Shared by the two behaviours below. An animator set in the inspector wins over the one on the
// same object; without an animator or a state name nothing is registered here.
template <class T>
void Hook(T& behaviour) {
  if (!behaviour.animator) behaviour.animator.Reset(behaviour.template GetComponent<Vorn::Engine::Animator>());
  if (behaviour.animator && !behaviour.state.empty()) behaviour.animator->AddBehaviour(behaviour.state, behaviour);
}

}  // namespace

void SBMRandomFloat::Created() {
  Hook(*this);
}

// Writes to the animator that entered the state, as passed in, rather than to the animator field.
void SBMRandomFloat::StateEntered(Vorn::Engine::Animator& entered, const Vorn::Engine::AnimatorState&) {
  Vorn::Engine::Application* app = entered.App();
  if (app == nullptr) return;
  entered.SetFloat(parameterName, app->GetRandom().Range(minValue, maxValue));
}

void SBMRandomFloat::Reflect(Vorn::Engine::Reflection::TypeBuilder<SBMRandomFloat>& t) {
  t.Base<Vorn::Engine::Component>();
  t.Field("animator", &SBMRandomFloat::animator);
  t.Field("state", &SBMRandomFloat::state);
  t.Field("parameterName", &SBMRandomFloat::parameterName);
  t.Field("minValue", &SBMRandomFloat::minValue).With(Vorn::Engine::Json::Finite());
  t.Field("maxValue", &SBMRandomFloat::maxValue).With(Vorn::Engine::Json::Finite());
}

void SBMRandomInt::Created() {
  Hook(*this);
}

void SBMRandomInt::StateEntered(Vorn::Engine::Animator& entered, const Vorn::Engine::AnimatorState&) {
  Vorn::Engine::Application* app = entered.App();
  if (app == nullptr) return;
  // Both ends are taken; Range(int, int) leaves out its upper one.
  const std::int32_t low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  // With ends 1 and 3 the call is Range(1, 4), which yields 1, 2 or 3. Sorting the ends first lets
  // them be given in either order.
  entered.SetInteger(parameterName, app->GetRandom().Range(low, high + 1));
}

void SBMRandomInt::Reflect(Vorn::Engine::Reflection::TypeBuilder<SBMRandomInt>& t) {
  t.Base<Vorn::Engine::Component>();
  t.Field("animator", &SBMRandomInt::animator);
  t.Field("state", &SBMRandomInt::state);
  t.Field("parameterName", &SBMRandomInt::parameterName);
  t.Field("minValue", &SBMRandomInt::minValue);
  t.Field("maxValue", &SBMRandomInt::maxValue);
}

}  // namespace Game::Brumo::AnimationBehaviours
