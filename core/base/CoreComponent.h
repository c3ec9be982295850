#pragma once
// A component node: an engine component on the same scene object as its entity. It holds
// editor settings, references and run-time state, turns engine callbacks into port
// firings, and may be the target of connections and injections.

#include <memory>
#include <string>
#include <vector>

#include "core/base/Interfaces.h"
#include "core/base/KVPListsDictionary.h"
#include "core/base/NodeBuilder.h"
#include "core/base/Ports.h"
#include "engine/runtime/Component.h"
#include "engine/scene/ObjectSerializer.h"

namespace Vorn::Core::Base {

class CoreEntity;

class CoreComponent : public Engine::Component, public Interfaces::ICoreNode {
 public:
  std::string NodeID() const override { return _nodeID.Text(); }
  const Engine::Identifier& NodeIdentifier() const override { return _nodeID; }
  Engine::Vec2 NodePosition() const override { return _nodePosition; }
  void SetNodePosition(const Engine::Vec2& position) override { _nodePosition = position; }

  // What the editing tool does whenever it loads the component or one of its settings
  // changes: gives it an identifier if it has none.
  virtual void Validate();

  // The entity on the same scene object, or null.
  CoreEntity* Entity() const;

  StrObjDictionary& SerializedObjects() { return _serializedObjects; }
  StrStrDictionary& SerializedStrings() { return _serializedStrings; }

  // The interface fields: registered fields marked Interface() that are public or stored
  // and not hidden from the inspector, holding a Ref<I> or an InterfaceRef<I>. The engine's
  // stored form does not hold them; the two tables above do, by field name.
  std::vector<const Engine::Reflection::FieldInfo*> GetInterfaces() const;
  // Whether `field` of a component node type is one of its interface fields.
  static bool IsInterfaceField(const Engine::Reflection::FieldInfo& field);
  // Before every store: a live engine object goes to _serializedObjects, a plain value to
  // _serializedStrings as Base64 text, an empty field (or a destroyed object) to neither.
  void SerializeInterfaces();
  // After every load: from _serializedObjects, else from _serializedStrings, else empty.
  // Throws at the first stored value that cannot be decoded; later fields stay as they were.
  void DeserializeInterfaces();

  static void Reflect(NodeBuilder<CoreComponent>& t);

 protected:
  // The component's creation step: checks its required settings and raises
  // Engine::ConfigurationError naming what is missing. Runs once, when the scene object
  // is first active, after the entity exists.
  virtual void Configure() {}
  // The component's destroy step; afterwards it leaves its graph (nothing reaches its
  // input ports any more and its output ports have no listeners).
  virtual void Destroying() {}

  void Created() final;
  void Destroyed() final;

  // A subclass that overrides these calls them first, or its interface fields are lost.
  void BeforeStore() override;
  void AfterLoad() override;

 private:
  Engine::Identifier _nodeID;
  Engine::Vec2 _nodePosition{0, 0};
  StrObjDictionary _serializedObjects;
  StrStrDictionary _serializedStrings;
};

}  // namespace Vorn::Core::Base
