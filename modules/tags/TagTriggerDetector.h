#pragma once
// What the player and enemy trigger detectors share: on an object with a trigger collider,
// they report a tagged body entering and leaving, and remember the last one seen. Only
// colliders attached to a rigid body count, and the tag is looked up on the body's object,
// so a creature whose mouth, feet and tail are separate colliders is one tag. Leaving
// stores the tag again rather than clearing it: AI keeps measuring its distance to the
// player after the player has left the trigger.

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::BaseTags::Components {

// The tag T on the object of the rigid body `collider` is attached to, or null (a static
// collider, or a body without the tag).
template <class T>
T* TagOfBody(const Engine::Collider& collider) {
  Engine::Rigidbody* body = collider.Body();
  return body ? body->Owner().GetComponent<T>() : nullptr;
}

template <class Tag>
class TagTriggerDetector : public Core::Base::CoreComponent {
 public:
  // The last tagged body seen entering or leaving; empty until one was, or once it is gone.
  Tag* Last() const { return _last.Get(); }
  float DetectDistance() const { return detectDistance; }
  void SetDetectDistance(float distance) { detectDistance = distance; }

 protected:
  void TriggerEnter(Engine::Collider& other) override {
    if (Tag* tag = TagOfBody<Tag>(other)) {
      _last = tag;
      onEntered.Invoke();
      Entered.Invoke();
    }
  }
  void TriggerExit(Engine::Collider& other) override {
    if (Tag* tag = TagOfBody<Tag>(other)) {
      _last = tag;
      onExited.Invoke();
      Exited.Invoke();
    }
  }

  // Registered under each detector's own names (_player, onPlayerEntered, ...), in this order.
  Engine::Ref<Tag> _last;

 public:
  float detectDistance = 5.0f;
  Engine::EventList<> onEntered;
  Engine::EventList<> onExited;
  Core::Base::OutputCorePort Entered;
  Core::Base::OutputCorePort Exited;
};

}  // namespace Vorn::BaseTags::Components
