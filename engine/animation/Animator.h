#pragma once
// The animator: runs an animator controller's state machine for one scene object. Its
// parameters are set by name (a movement node sets "MoveSpeed"); once per frame, after
// the components' per-frame callbacks, the Animators system advances the current state's
// time and takes at most one transition whose conditions hold, consuming the triggers
// it tested. Behaviours registered by state name hear the states entered and exited.
// There is no pose: a state's clip is a name and a length, and the animator reports the
// normalised time played.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Component.h"

namespace Vorn::Engine {

class Animator;

// Implemented by whoever reacts to an animator's states (the creature's and the victims'
// components). Registered with Animator::AddBehaviour under a state name; a behaviour
// that is destroyed unregisters itself from every animator it was added to.
class StateBehaviour {
 public:
  StateBehaviour() = default;
  StateBehaviour(const StateBehaviour&) {}  // a copy is registered nowhere
  StateBehaviour& operator=(const StateBehaviour&) { return *this; }
  virtual ~StateBehaviour();

  virtual void StateEntered(Animator& animator, const AnimatorState& state) {}
  virtual void StateExited(Animator& animator, const AnimatorState& state) {}

 private:
  friend class Animator;
  std::vector<Ref<Animator>> _animators;
};

class Animator final : public Component {
 public:
  // The controller asset's name: "<controller>.controller.json" below the content folder
  // of the application's asset database, read when the animator first runs.
  std::string controller;
  // Scales every state's speed.
  float speed = 1;

  Animator();
  ~Animator() override;

  // Uses `asset` instead of the named controller; parameters start from its defaults and
  // the state machine restarts in its default state.
  void SetController(std::shared_ptr<const AnimatorController> asset);
  const AnimatorController* Controller() const { return _controller.get(); }

  // --- parameters. A name the controller does not have as that type logs a warning
  // (once per name) and changes nothing; a getter then gives 0 or false.
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, std::int32_t value);
  void SetBool(std::string_view name, bool value);
  // Stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float Float(std::string_view name) const;
  std::int32_t Integer(std::string_view name) const;
  bool Bool(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;

  // --- the state machine
  // Null before the first update and without a controller.
  const AnimatorState* CurrentState() const;
  bool IsInState(std::string_view name) const;
  // Seconds of the state's clip played (scaled by speeds) / its length; grows past 1 as a
  // looping state repeats (its whole part counts the loops). A state that does not loop
  // stops at 1.
  float NormalizedTime() const;
  // The state being left while a transition with a duration blends; null otherwise.
  const AnimatorState* PreviousState() const;
  // The weight of the current state against the previous one: rises from 0 to 1 over the
  // transition's duration, 1 when no blend runs.
  float BlendWeight() const;
  // Transitions taken since the controller was set.
  std::uint64_t TransitionCount() const { return _transitionCount; }

  // Moves to the state at once, without a transition (exit and enter behaviours run).
  // False, with a warning, for an unknown state.
  bool Play(std::string_view state);

  // --- behaviours
  void AddBehaviour(std::string state, StateBehaviour& behaviour);
  void RemoveBehaviour(StateBehaviour& behaviour);

  // Advances by `deltaTime` seconds of game time; the Animators system calls it.
  void Advance(float deltaTime);

  static void Reflect(Reflection::TypeBuilder<Animator>& t);

 protected:
  void BecameEnabled() override;
  void BecameDisabled() override;

 private:
  struct Hook {
    std::string state;
    StateBehaviour* behaviour;
  };

  bool EnsureController();
  void ResetParameters();
  // The parameter of that name and type, or null with a warning once per name.
  const AnimatorParameter* Lookup(std::string_view name, AnimatorParameterType type, std::size_t& index) const;
  bool Holds(const AnimatorCondition& condition) const;
  bool CanFire(const AnimatorTransition& transition) const;
  void Take(const AnimatorTransition& transition);
  void Enter(std::size_t state, float blendDuration);
  void Notify(std::size_t state, bool entered);

  std::shared_ptr<const AnimatorController> _controller;
  std::string _loadedName;
  bool _loadFailed = false;
  std::vector<AnimatorValue> _values;
  std::optional<std::size_t> _state;
  std::optional<std::size_t> _previous;
  float _time = 0;  // seconds of clip played in the current state
  float _blendDuration = 0;
  float _blendElapsed = 0;
  std::uint64_t _transitionCount = 0;
  std::vector<Hook> _hooks;
  mutable std::set<std::string, std::less<>> _warned;
};

// Drives the enabled animators of one application once per frame, and keeps the
// controllers they read so that animators naming one controller share it.
class Animators final : public System {
 public:
  // The application's animator system, added on first use.
  static Animators& Of(Application& app);
  explicit Animators(Application& app) : _app(app) {}

  void Update(const Time& time) override;

  // The controller of that name, read once from the asset database's content folder;
  // null (with the problem logged) when it is missing or unreadable. Tools and tests may
  // Add controllers made in code.
  std::shared_ptr<const AnimatorController> Find(std::string_view name);
  void Add(std::string name, std::shared_ptr<const AnimatorController> controller);
  const std::vector<LoadIssue>& Issues() const { return _issues; }

 private:
  friend class Animator;

  Application& _app;
  std::vector<Ref<Animator>> _animators;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
  std::set<std::string, std::less<>> _failed;
  std::vector<LoadIssue> _issues;
};

}  // namespace Vorn::Engine
