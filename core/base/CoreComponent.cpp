/*
 * Carries a component's interface fields through storage and keeps the component tied to its
 * entity's graph. Before a store, each such field goes into one of two tables by field name:
 * engine objects as references, plain values as base64 text. After a load the tables are read back
 * into the fields, the object table first. Created makes sure there is an entity before Configure
 * runs, and Destroyed detaches the component once its own destroy step is over.
 */
#include "core/base/CoreComponent.h"

#include <stdexcept>

#include "core/base/CoreEntity.h"
#include "engine/json/Json.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Base {

using Engine::Reflection::FieldInfo;
using Engine::Reflection::Instance;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;
using Engine::Reflection::ValueKind;

namespace {

// A field qualifies in two forms: an interface holder, which has interfaceOps, or a plain object
// reference, which may have none. Code using interfaceOps must therefore check for null.
bool HoldsInterface(const FieldInfo& field) {
  return field.type->interfaceOps || field.type->kind == ValueKind::ObjectRef;
}

Engine::Object* ObjectIn(const FieldInfo& field, const void* address) {
  return field.type->interfaceOps ? field.type->interfaceOps->getObject(address) : field.type->refGet(address);
}

// A table read from a file may have lists of different lengths; its pairs are then
// ambiguous, and guessing would wire the wrong objects.
template <class Table>
void CheckTable(const Table& table, const char* name, const Engine::Component& owner) {
  if (table.keys.size() != table.values.size()) {
    throw std::runtime_error(owner.Describe() + ": " + name + " has " + std::to_string(table.keys.size()) +
                             " keys but " + std::to_string(table.values.size()) + " values");
  }
}

// Makes and reads the text form of plain interface values. It holds nothing of any one
// component, so all share it rather than each carrying its own.
const Engine::ObjectSerializer& Serializer() {
  static const Engine::ObjectSerializer serializer;
  return serializer;
}

}  // namespace

std::vector<const FieldInfo*> CoreComponent::GetInterfaces() const {
  std::vector<const FieldInfo*> out;
  // typeid on the object gives its concrete class, so fields of derived components are found; an
  // unregistered class yields an empty list.
  const TypeInfo* type = Registry::Global().Find(typeid(*this));
  if (!type) return out;
  for (const FieldInfo* field : type->Fields()) {
    if (IsInterfaceField(*field)) out.push_back(field);
  }
  return out;
}

bool CoreComponent::IsInterfaceField(const FieldInfo& field) {
  // Private fields count only when marked as stored, and fields hidden in the inspector are left
  // out altogether.
  return field.Has<Attributes::InterfaceFieldAttribute>() && (field.isPublic || field.stored) &&
         !field.hideInInspector && HoldsInterface(field);
}

void CoreComponent::SerializeInterfaces() {
  const TypeInfo* type = Registry::Global().Find(typeid(*this));
  if (!type) return;
  // Casting to void* gives the address of the complete object, which is what the concrete type's
  // field records need; `this` may point to a part further in.
  const Instance self(dynamic_cast<void*>(this), type);
  for (const FieldInfo* field : GetInterfaces()) {
    const std::string& key = field->name;
    void* address = self.FieldAddress(*field);
    const auto* ops = field->type->interfaceOps;
    Engine::Object* object = ObjectIn(*field, address);
    void* value = ops ? ops->getValue(address) : nullptr;
    if (object) {
      // A text left from an earlier plain value is not read while this entry exists, because
      // loading asks the object table first.
      _serializedObjects.Set(key, Engine::Ref<Engine::Object>(object));
      continue;
    }
    // An empty field loses both entries, so the next load leaves it empty instead of bringing back
    // an old value.
    if (!value) {
      _serializedObjects.Remove(key);
      _serializedStrings.Remove(key);
      continue;
    }
    try {
      // Looks up the type of the value held, not the interface the field declares, so that loading
      // can build the same type again.
      const TypeInfo* valueType = Registry::Global().Find(ops->valueType(address));
      std::string text = Serializer().SerializeToBase64(Instance(value, valueType));
      // The text is finished before either table changes, so an exception above leaves both
      // untouched. The object entry has to go, or loading would prefer it to the new text.
      _serializedObjects.Remove(key);
      _serializedStrings.Set(key, std::move(text));
    } catch (const std::exception& e) {
      // Keeps what the tables held for this field; the other fields are still stored.
      Engine::Log::Error("Interface field '" + key + "' of " + Describe() + " is not stored: " + e.what());
    }
  }
}

void CoreComponent::DeserializeInterfaces() {
  const TypeInfo* type = Registry::Global().Find(typeid(*this));
  if (!type) return;
  // Both tables are checked before the first field is written, so an uneven table does not leave
  // the component half loaded.
  CheckTable(_serializedObjects, "_serializedObjects", *this);
  CheckTable(_serializedStrings, "_serializedStrings", *this);
  const Instance self(dynamic_cast<void*>(this), type);
  for (const FieldInfo* field : GetInterfaces()) {
    const std::string& key = field->name;
    void* address = self.FieldAddress(*field);
    const auto* ops = field->type->interfaceOps;
    const std::string target = Engine::Reflection::TypeNameOf(ops ? ops->target : field->type->target);
    Engine::Ref<Engine::Object> stored;
    std::string text;
    if (_serializedObjects.TryGetValue(key, stored)) {
      // A reference that no longer resolves leaves the field empty.
      Engine::Object* object = stored.Get();
      const bool accepted = ops ? ops->setObject(address, object) : field->type->refSet(address, object);
      if (!accepted) {
        throw std::runtime_error(Describe() + ": the " + Engine::Json::DescribeObject(*object) +
                                 " stored for interface field '" + key + "' is not a " + target);
      }
    } else if (_serializedStrings.TryGetValue(key, text)) {
      const std::string where = Describe() + ", interface field '" + key + "'";
      if (!ops)
        throw std::runtime_error(where + ": holds a stored plain value, but the field holds only engine objects");
      Engine::OwnedValue decoded = Serializer().DeserializeFromBase64(text, where);
      const TypeInfo* part = nullptr;
      // Climbs from the stored value's type through its bases until one has the field's target as
      // its C++ type; `part` stays null when none has.
      for (const TypeInfo* t = decoded.Type(); t && !part; t = t->Base()) {
        if (t->CppType() == ops->target) part = t;
      }
      if (!part) {
        throw std::runtime_error(where + ": the stored " + decoded.Type()->FullName() + " is not registered as a " +
                                 target);
      }
      // Taken while `decoded` still owns the value. The interface part may lie at another address
      // than the object itself, so both pointers are needed below.
      void* interfacePart = decoded.Type()->CastTo(decoded.Object(), *part);
      const TypeInfo* valueType = decoded.Type();
      // The deleter keeps the concrete type's record, because a void pointer alone does not tell
      // how to destroy the value.
      std::shared_ptr<void> owner(decoded.Release(), [valueType](void* p) { valueType->DestroyRaw(p); });
      ops->adoptValue(address, std::move(owner), interfacePart);
    } else if (ops) {
      // With no entry in either table the field is cleared, so a value it held before the load
      // does not survive.
      ops->reset(address);
    } else {
      field->type->refSet(address, nullptr);
    }
  }
}

void CoreComponent::BeforeStore() {
  SerializeInterfaces();
}

void CoreComponent::AfterLoad() {
  DeserializeInterfaces();
}

void CoreComponent::Validate() {
  // Only an empty identifier is filled in; an existing one is kept, so the node keeps its identity
  // across validations.
  if (_nodeID.Empty()) _nodeID = Engine::Identifier::New();
}

CoreEntity* CoreComponent::Entity() const {
  // Searched for on each call and not cached, so the result follows entities being added or
  // removed. Null when the component has no owner or the owner has no entity.
  return OwnerOrNull() ? Owner().GetComponent<CoreEntity>() : nullptr;
}

void CoreComponent::Created() {
  // A node needs its graph: add the entity if the object has none yet, as the editor
  // would have when the component was added.
  if (!Entity()) Owner().AddComponent<CoreEntity>();
  // Runs after the entity has been added, so a component's Configure can rely on Entity().
  Configure();
}

void CoreComponent::Destroyed() {
  // Leaves the graph even when its own destroy step throws; the engine reports the error.
  // When the whole object goes, its nodes go together and nothing needs undoing.
  struct Leave {
    CoreComponent& self;
    ~Leave() {
      if (self.Owner().IsBeingDestroyed()) return;
      if (CoreEntity* entity = self.Entity()) entity->Detach(self);
    }
  } leave{*this};
  // The component is still attached to its graph here; `leave` detaches it when this call returns
  // or throws.
  Destroying();
}

void CoreComponent::Reflect(NodeBuilder<CoreComponent>& t) {
  t.Base<Engine::Component>().Implements<Interfaces::ICoreNode>().Hidden().Abstract();
  t.Field("_nodeID", &CoreComponent::_nodeID).Private().Stored().ReadOnly();
  t.Field("_nodePosition", &CoreComponent::_nodePosition).Private().Stored().HideInInspector();
  // These two tables are the stored form of the interface fields, which explains why they must be
  // filled before a store and read after a load.
  t.Field("_serializedObjects", &CoreComponent::_serializedObjects).Private().Stored();
  t.Field("_serializedStrings", &CoreComponent::_serializedStrings).Private().Stored();
}

void StrObjDictionary::Reflect(Engine::Reflection::TypeBuilder<StrObjDictionary>& t) {
  // An entry is the key and the value at the same index. The two lists are stored separately, so
  // their lengths can differ after a load, which CheckTable looks for.
  t.Field("keys", &StrObjDictionary::keys);
  t.Field("values", &StrObjDictionary::values);
}

void StrStrDictionary::Reflect(Engine::Reflection::TypeBuilder<StrStrDictionary>& t) {
  t.Field("keys", &StrStrDictionary::keys);
  t.Field("values", &StrStrDictionary::values);
}

}  // namespace Vorn::Core::Base
