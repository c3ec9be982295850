/*
 * Once per frame the Animators system calls Advance on the enabled animators. Advance makes sure a
 * controller is loaded, enters the default state if there is none, moves the clock and then looks
 * for a transition, which goes through CanFire, Take and Enter. Enter reports to behaviours
 * through Notify, and these may run code that replaces the controller or destroys the animator, so
 * code that continues afterwards holds the controller and checks a Ref first. Values in _values
 * share their index with the controller's parameters, so the two must change together.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Log.h"

namespace Vorn::Engine {

// --- behaviours ------------------------------------------------------------------------

StateBehaviour::~StateBehaviour() {
  // RemoveBehaviour edits the list, so it is taken out first.
  const std::vector<Ref<Animator>> animators = std::move(_animators);
  _animators.clear();
  for (const Ref<Animator>& animator : animators) {
    if (Animator* a = animator.Get()) a->RemoveBehaviour(*this);
  }
}

// --- the animator ----------------------------------------------------------------------

Animator::Animator() = default;

Animator::~Animator() {
  for (const Hook& hook : _hooks) {
    // A behaviour hooked under two states comes up twice; the second time there is nothing left to
    // erase.
    auto& list = hook.behaviour->_animators;
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const Ref<Animator>& a) { return !a || a.Get() == this; }),
        list.end());
  }
}

void Animator::BecameEnabled() {
  if (Application* app = App()) {
    auto& list = Animators::Of(*app)._animators;
    // An animator listed twice would advance twice per frame, so it is added only when absent.
    if (std::none_of(list.begin(), list.end(), [this](const Ref<Animator>& a) { return a.Get() == this; })) {
      list.emplace_back(this);
    }
  }
}

void Animator::BecameDisabled() {
  if (Application* app = App()) {
    // GetSystem is used instead of Of, so that disabling an animator does not create the system.
    if (auto* system = app->GetSystem<Animators>()) {
      auto& list = system->_animators;
      list.erase(
          std::remove_if(list.begin(), list.end(), [this](const Ref<Animator>& a) { return !a || a.Get() == this; }),
          list.end());
    }
  }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> asset) {
  _controller = std::move(asset);
  // Recording the present name makes EnsureController keep this asset until the controller field
  // changes. If the asset is null and a name is set, the next run loads by that name instead.
  _loadedName = controller;
  _loadFailed = false;
  ResetParameters();
}

void Animator::ResetParameters() {
  _values.clear();
  // Clearing the state calls no exit behaviours. The next Advance finds no state and enters the
  // default one.
  _state.reset();
  _previous.reset();
  _time = 0;
  _blendDuration = 0;
  _blendElapsed = 0;
  _transitionCount = 0;
  if (!_controller) return;
  for (const AnimatorParameter& p : _controller->Parameters()) _values.push_back(p.defaultValue);
}

bool Animator::EnsureController() {
  if (_controller && _loadedName == controller) return true;
  // With no name to load, the animator can run only on an asset given to SetController.
  if (controller.empty()) return _controller != nullptr;
  // A failed name is not tried again by this animator, which keeps the warning from repeating each
  // frame. Changing the name allows a new attempt.
  if (_loadFailed && _loadedName == controller) return false;
  _loadedName = controller;
  Application* app = App();
  std::shared_ptr<const AnimatorController> found = app ? Animators::Of(*app).Find(controller) : nullptr;
  if (!found) {
    _loadFailed = true;
    Log::Warning(Describe() + ": animator controller '" + controller +
                 "' could not be loaded; the animator stays idle");
    _controller.reset();
    ResetParameters();
    return false;
  }
  _loadFailed = false;
  _controller = std::move(found);
  ResetParameters();
  return true;
}

const AnimatorParameter* Animator::Lookup(std::string_view name, AnimatorParameterType type, std::size_t& index) const {
  // A parameter may be used before the first update, so even a const getter may have to load the
  // controller, and _values with it. The index is written only when name and type both match;
  // callers must not use it otherwise.
  const_cast<Animator*>(this)->EnsureController();
  std::optional<std::size_t> found = _controller ? _controller->FindParameter(name) : std::nullopt;
  if (found && _controller->Parameters()[*found].type == type) {
    index = *found;
    return &_controller->Parameters()[*found];
  }
  // insert tells whether the name is new, so a setter called each frame with a wrong name logs
  // once. The key is the name alone: a later mismatch of the same name with another type stays
  // silent.
  if (_warned.insert(std::string(name)).second) {
    std::string message = Describe() + ": ";
    if (!_controller) {
      message += "no animator controller, so no parameter '" + std::string(name) + "'";
    } else if (found) {
      message += "parameter '" + std::string(name) + "' is a " +
                 std::string(ToString(_controller->Parameters()[*found].type)) + ", not a " +
                 std::string(ToString(type));
    } else {
      message += "no " + std::string(ToString(type)) + " parameter '" + std::string(name) + "' in controller '" +
                 _controller->Name() + "'";
    }
    Log::Warning(message + "; ignored");
  }
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  std::size_t i = 0;
  if (Lookup(name, AnimatorParameterType::Float, i)) _values[i].f = value;
}

void Animator::SetInteger(std::string_view name, std::int32_t value) {
  std::size_t i = 0;
  if (Lookup(name, AnimatorParameterType::Integer, i)) _values[i].i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
  std::size_t i = 0;
  if (Lookup(name, AnimatorParameterType::Bool, i)) _values[i].b = value;
}

void Animator::SetTrigger(std::string_view name) {
  std::size_t i = 0;
  if (Lookup(name, AnimatorParameterType::Trigger, i)) _values[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  std::size_t i = 0;
  if (Lookup(name, AnimatorParameterType::Trigger, i)) _values[i].b = false;
}

float Animator::Float(std::string_view name) const {
  std::size_t i = 0;
  return Lookup(name, AnimatorParameterType::Float, i) ? _values[i].f : 0.0f;
}

std::int32_t Animator::Integer(std::string_view name) const {
  std::size_t i = 0;
  return Lookup(name, AnimatorParameterType::Integer, i) ? _values[i].i : 0;
}

bool Animator::Bool(std::string_view name) const {
  std::size_t i = 0;
  return Lookup(name, AnimatorParameterType::Bool, i) && _values[i].b;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  std::size_t i = 0;
  return Lookup(name, AnimatorParameterType::Trigger, i) && _values[i].b;
}

const AnimatorState* Animator::CurrentState() const {
  return _controller && _state ? &_controller->States()[*_state] : nullptr;
}

bool Animator::IsInState(std::string_view name) const {
  const AnimatorState* state = CurrentState();
  return state && state->name == name;
}

float Animator::NormalizedTime() const {
  const AnimatorState* state = CurrentState();
  // For a looping state of length 2 with 5 seconds played this gives 2.5: two full loops and half
  // of the third.
  return state ? _time / state->length : 0.0f;
}

const AnimatorState* Animator::PreviousState() const {
  // _previous stays set after the blend has ended, until the next Enter or reset, so the weight
  // decides whether it still counts.
  return _controller && _previous && BlendWeight() < 1.0f ? &_controller->States()[*_previous] : nullptr;
}

float Animator::BlendWeight() const {
  if (!_previous || _blendDuration <= 0) return 1.0f;
  // After 0.1 seconds of a 0.4 second blend the weight is 0.25.
  return std::min(1.0f, _blendElapsed / _blendDuration);
}

bool Animator::Play(std::string_view state) {
  if (!EnsureController()) return false;
  auto index = _controller->FindState(state);
  if (!index) {
    Log::Warning(Describe() + ": no state '" + std::string(state) + "' in controller '" + _controller->Name() + "'");
    return false;
  }
  // Playing the current state restarts it from time 0. The zero duration cuts off a running blend,
  // and neither the triggers nor the transition count change.
  Enter(*index, 0);
  return true;
}

void Animator::AddBehaviour(std::string state, StateBehaviour& behaviour) {
  // One behaviour may be hooked under several states. The same pair added twice is also called
  // twice, while the back reference below is kept once per animator.
  _hooks.push_back({std::move(state), &behaviour});
  auto& list = behaviour._animators;
  if (std::none_of(list.begin(), list.end(), [this](const Ref<Animator>& a) { return a.Get() == this; })) {
    list.emplace_back(this);
  }
}

void Animator::RemoveBehaviour(StateBehaviour& behaviour) {
  _hooks.erase(std::remove_if(_hooks.begin(), _hooks.end(), [&](const Hook& h) { return h.behaviour == &behaviour; }),
               _hooks.end());
  auto& list = behaviour._animators;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Animator>& a) { return !a || a.Get() == this; }),
             list.end());
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  const AnimatorValue& v = _values[condition.parameter];
  const bool integer = _controller->Parameters()[condition.parameter].type == AnimatorParameterType::Integer;
  // A double holds 32-bit integers exactly. As a float, 16777217 would become 16777216 and equal a
  // threshold of that value.
  const double value = integer ? static_cast<double>(v.i) : static_cast<double>(v.f);
  const double threshold = condition.threshold;
  switch (condition.mode) {
    case ConditionMode::Greater: return value > threshold;
    case ConditionMode::Less: return value < threshold;
    case ConditionMode::Equals: return value == threshold;
    case ConditionMode::NotEquals: return value != threshold;
    case ConditionMode::If: return v.b;
    case ConditionMode::IfNot: return !v.b;
  }
  return false;
}

// Needs a current state, since _state is dereferenced without a test; Advance makes sure of that.
bool Animator::CanFire(const AnimatorTransition& transition) const {
  if (transition.from == AnyState) {
    // Without this test, an any-state transition whose conditions keep holding would restart its
    // own target frame after frame.
    if (transition.to == *_state && !transition.toSelf) return false;
  } else if (transition.from != *_state) {
    return false;
  }
  // Frame times summed in floats land a hair short of a clip's end.
  constexpr float tolerance = 1e-4f;
  // With an exit time of 1, a normalised time of 0.99995 passes and 0.9995 does not. Loops are
  // counted in that time, so an exit time of 0.5 also holds at 1.2, not just in the second half of
  // a loop.
  if (transition.exitTime && NormalizedTime() + tolerance < *transition.exitTime) return false;
  // all_of is true for an empty list, so a transition without conditions fires on its exit time
  // alone, or at once if it has none.
  return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const AnimatorCondition& c) { return Holds(c); });
}

void Animator::Take(const AnimatorTransition& transition) {
  // Triggers are cleared before Enter runs the behaviours, so a trigger that a behaviour sets
  // again survives for a later transition. Conditions on other parameter types leave their values
  // as they are.
  for (const AnimatorCondition& c : transition.conditions) {
    if (_controller->Parameters()[c.parameter].type == AnimatorParameterType::Trigger) _values[c.parameter].b = false;
  }
  ++_transitionCount;
  Enter(transition.to, transition.duration);
}

void Animator::Enter(std::size_t state, float blendDuration) {
  // Behaviours may replace the controller or destroy the animator while they run.
  const std::shared_ptr<const AnimatorController> keep = _controller;
  const Ref<Animator> self(this);
  if (_state) {
    const std::size_t old = *_state;
    // Exit listeners run while the fields still describe the old state, so CurrentState and
    // NormalizedTime report how it ended.
    Notify(old, false);
    // The index to enter belongs to the controller held in keep; in a replacement it could mean
    // another state or lie out of range.
    if (!self || _controller != keep) return;
    // A transition taken in the middle of a blend fades from the state current until now; the one
    // before it is dropped.
    _previous = blendDuration > 0 ? std::optional<std::size_t>(old) : std::nullopt;
  } else {
    _previous.reset();
  }
  _state = state;
  _time = 0;
  _blendDuration = blendDuration;
  _blendElapsed = 0;
  // This comes last, so enter listeners see the new state at time 0, and no member is touched
  // after a listener may have destroyed the animator.
  Notify(state, true);
}

void Animator::Notify(std::size_t state, bool entered) {
  // The shared pointer keeps info valid for later listeners even if one of them replaces the
  // controller.
  const std::shared_ptr<const AnimatorController> keep = _controller;
  const AnimatorState& info = keep->States()[state];
  // Listeners are collected first because a callback may add or remove hooks, which would
  // invalidate an iteration over _hooks.
  std::vector<StateBehaviour*> listeners;
  for (const Hook& hook : _hooks) {
    if (hook.state == info.name) listeners.push_back(hook.behaviour);
  }
  const Ref<Animator> self(this);
  for (StateBehaviour* behaviour : listeners) {
    if (!self) return;
    // Removed (or destroyed) by an earlier listener.
    if (std::none_of(_hooks.begin(), _hooks.end(), [&](const Hook& h) { return h.behaviour == behaviour; })) continue;
    // Guard logs an exception from one listener and returns, so the remaining listeners are still
    // told.
    Application::Guard(*this, entered ? "StateEntered" : "StateExited", [&] {
      if (entered) {
        behaviour->StateEntered(*this, info);
      } else {
        behaviour->StateExited(*this, info);
      }
    });
  }
}

void Animator::Advance(float deltaTime) {
  if (!EnsureController()) return;
  const Ref<Animator> self(this);
  const std::shared_ptr<const AnimatorController> keep = _controller;
  if (!_state) {
    Enter(_controller->DefaultState(), 0);
    // Setting the same controller again from a listener clears _state but leaves the pointer
    // equal, hence the third test. Otherwise the code goes on, and this frame's time already
    // counts for the default state.
    if (!self || _controller != keep || !_state) return;
  }
  // Blending runs on plain game time; neither speed factor affects it.
  if (_previous) _blendElapsed += deltaTime;
  const AnimatorState& state = _controller->States()[*_state];
  // A delta of 0.1 at speed 2 in a state of speed 1.5 adds 0.3 seconds. The lower bound stops a
  // negative speed at the start of the clip.
  _time = std::max(0.0f, _time + deltaTime * speed * state.speed);
  if (!state.loop) _time = std::min(_time, state.length);
  // Transitions from any state win over the current state's own, each in file order;
  // one per frame, so a chain of transitions takes a frame per step.
  const auto& transitions = _controller->Transitions();
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : transitions) {
      // Pass 0 lets through the transitions from any state, pass 1 the others.
      if ((t.from == AnyState) != (pass == 0)) continue;
      if (CanFire(t)) {
        Take(t);
        // Return at once: the behaviours run by Take may have destroyed this animator or replaced
        // its controller.
        return;
      }
    }
  }
}

// The name and the speed are the described fields, with speed limited to 0 or more. The running
// state is declared internal, and a new private member belongs in that list.
void Animator::Reflect(Reflection::TypeBuilder<Animator>& t) {
  t.Base<Component>();
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed).AtLeast(0);
  t.Internal(&Animator::_controller);
  t.Internal(&Animator::_loadedName);
  t.Internal(&Animator::_loadFailed);
  t.Internal(&Animator::_values);
  t.Internal(&Animator::_state);
  t.Internal(&Animator::_previous);
  t.Internal(&Animator::_time);
  t.Internal(&Animator::_blendDuration);
  t.Internal(&Animator::_blendElapsed);
  t.Internal(&Animator::_transitionCount);
  t.Internal(&Animator::_hooks);
  t.Internal(&Animator::_warned);
}

// --- the system ------------------------------------------------------------------------

Animators& Animators::Of(Application& app) {
  if (auto* system = app.GetSystem<Animators>()) return *system;
  // The application owns the system through a unique_ptr, so the reference stays valid as more
  // systems are added.
  return app.AddSystem<Animators>(app);
}

void Animators::Update(const Time& time) {
  _animators.erase(std::remove_if(_animators.begin(), _animators.end(), [](const Ref<Animator>& a) { return !a; }),
                   _animators.end());
  // Behaviours may enable or disable animators while the pass runs.
  const std::vector<Ref<Animator>> pass = _animators;
  for (const Ref<Animator>& animator : pass) {
    Animator* a = animator.Get();
    // An animator earlier in the pass may have destroyed or disabled this one. One enabled during
    // the pass is not in the copy and waits for the next frame.
    if (!a || !a->IsActiveAndEnabled()) continue;
    Application::Guard(*a, "animation update", [&] { a->Advance(time.DeltaTime()); });
  }
}

std::shared_ptr<const AnimatorController> Animators::Find(std::string_view name) {
  if (auto it = _controllers.find(name); it != _controllers.end()) return it->second;
  if (_failed.count(name)) return nullptr;
  // The name is marked as failed before the attempt and unmarked on success, so both early returns
  // below leave it marked. Later calls then return null without reading the file again, until Add
  // supplies a controller.
  _failed.emplace(name);
  auto* database = _app.GetSystem<AssetDatabase>();
  if (!database || database->Root().empty()) {
    LoadIssue issue{"", "", "no content folder to read animator controller '" + std::string(name) + "' from"};
    Log::Error(issue.Text());
    _issues.push_back(std::move(issue));
    return nullptr;
  }
  std::shared_ptr<const AnimatorController> loaded = AnimatorController::Load(database->Root(), name, _issues);
  if (!loaded) return nullptr;
  // The string_view overload of find gives an iterator to erase by, so no temporary string is
  // needed.
  _failed.erase(_failed.find(name));
  _controllers.emplace(std::string(name), loaded);
  return loaded;
}

void Animators::Add(std::string name, std::shared_ptr<const AnimatorController> controller) {
  // The mark is cleared first because name is moved from on the next line. An animator already
  // running an earlier controller of this name keeps it, since EnsureController compares names
  // only.
  _failed.erase(name);
  _controllers[std::move(name)] = std::move(controller);
}

}  // namespace Vorn::Engine
