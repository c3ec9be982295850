#pragma once
// An engine component: attached to one scene object, fed by the frame loop's callbacks.
// The Application decides when each callback runs; a component only overrides them.

#include <functional>
#include <string>

#include "engine/Object.h"

namespace Vorn::Engine {

class Application;
class Collider;
class SceneObject;
class Transform;
struct Collision;
struct PointerEvent;
class Routine;
class RoutineHandle;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject& Owner() const { return *_owner; }
  SceneObject* OwnerOrNull() const { return _owner; }
  Transform& GetTransform() const;
  // The application of the scene the owner lives in; null for an object not in a scene.
  Application* App() const;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, created, and its scene object active in the hierarchy.
  bool IsActiveAndEnabled() const { return _live; }
  bool WasCreated() const { return _created; }

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component. It runs at once up to its first wait and
  // ends when the component is disabled, its scene object deactivated, or it is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();
  // Calls `call` after `seconds` of game time, unless this component is gone by then.
  void CallLater(double seconds, std::function<void()> call);
  void CancelDelayedCalls();

  // A readable name for log lines: "Type on 'object'".
  std::string Describe() const;

  static void Reflect(Reflection::TypeBuilder<Component>& t);

 protected:
  virtual void Created() {}
  virtual void BecameEnabled() {}
  virtual void FirstFrame() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void BecameDisabled() {}
  virtual void Destroyed() {}
  virtual void ApplicationPaused(bool paused) {}
  virtual void BeforeStore() {}
  virtual void AfterLoad() {}
  virtual void TriggerEnter(Collider& other) {}
  virtual void TriggerExit(Collider& other) {}
  virtual void CollisionEnter(const Collision& collision) {}
  virtual void CollisionStay(const Collision& collision) {}
  virtual void CollisionExit(const Collision& collision) {}
  virtual void PointerDown(const PointerEvent& event) {}
  virtual void PointerDrag(const PointerEvent& event) {}
  virtual void PointerUp(const PointerEvent& event) {}
  virtual void BecameVisible() {}
  virtual void BecameInvisible() {}

 private:
  friend class Application;
  friend class SceneObject;
  friend class Dispatch;
  friend class StoredForm;

  SceneObject* _owner = nullptr;
  Application* _app = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _live = false;
  bool _started = false;
  bool _destroyCalled = false;
  std::size_t _slot = static_cast<std::size_t>(-1);
};

}  // namespace Vorn::Engine
