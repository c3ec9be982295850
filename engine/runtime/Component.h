#pragma once
// An engine component: attached to one scene object, fed by the frame loop's callbacks.
// The Application decides when each callback runs; a component only overrides them.

#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "engine/runtime/Object.h"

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

  // Components come from the small-block pools, so that the components of a scene lie side
  // by side, by size, rather than among everything else on the heap, and making and
  // destroying many (a copied template, an unloaded scene) asks the heap for little.
  static void* operator new(std::size_t bytes);
  static void* operator new(std::size_t bytes, std::align_val_t align);
  static void operator delete(void* component, std::size_t bytes);
  static void operator delete(void* component, std::size_t bytes, std::align_val_t align);

 protected:
  // The frame loop visits a component only for the per-frame callbacks its type overrides.
  // C++ cannot ask whether a virtual is overridden, so the defaults of FirstFrame, Update,
  // FixedUpdate, LateUpdate and ApplicationPaused note that they ran, and the loop then
  // drops the component, and every later one of the same type, from that callback's list.
  // So an override must never call these defaults (Component::Update() and the like):
  // the loop would stop calling it.
  virtual void Created() {}
  virtual void BecameEnabled() {}
  virtual void FirstFrame() { NoteDefault(PassFirstFrame); }
  virtual void Update() { NoteDefault(PassUpdate); }
  virtual void FixedUpdate() { NoteDefault(PassPhysicsStep); }
  virtual void LateUpdate() { NoteDefault(PassLateUpdate); }
  virtual void BecameDisabled() {}
  virtual void Destroyed() {}
  virtual void ApplicationPaused(bool paused) { NoteDefault(PassPause); }
  virtual void BeforeStore() {}
  virtual void AfterLoad() {}
  // A copy made through the registry (Instantiate): the original hears BeforeCopy before
  // its fields are copied, the copy AfterCopy once every field of the copied hierarchy is.
  // By default they are the notifications around storing and loading, which is what a copy
  // through the stored form would send.
  virtual void BeforeCopy() { BeforeStore(); }
  virtual void AfterCopy(const Component& original) { AfterLoad(); }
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
  // Calls BecameVisible and BecameInvisible from its visibility pass.
  friend class RenderSystem;
  friend class StoredForm;

  // The application's per-callback lists; the first holds components waiting for their
  // first frame.
  enum Pass : std::uint8_t { PassFirstFrame, PassPhysicsStep, PassUpdate, PassLateUpdate, PassPause, PassCount };
  static constexpr std::uint32_t NoSlot = static_cast<std::uint32_t>(-1);

  void NoteDefault(Pass pass) { _defaults = static_cast<std::uint8_t>(_defaults | (1u << pass)); }

  SceneObject* _owner = nullptr;
  Application* _app = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _live = false;
  bool _started = false;
  bool _destroyCalled = false;
  // One bit per pass whose default ran for this component.
  std::uint8_t _defaults = 0;
  // Where the component stands in each list of the application, or NoSlot.
  std::uint32_t _slots[PassCount] = {NoSlot, NoSlot, NoSlot, NoSlot, NoSlot};
  // Creation sequence, the order the lists keep.
  std::uint64_t _order = 0;
};

}  // namespace Vorn::Engine
