/*
 * Turns live objects into the JSON form that SceneReader reads back. Storing runs in a fixed
 * order: components get their before-store call, then every object, transform and registered
 * component under all roots receives an id, and only then is anything written, so that a reference
 * can point forward or into another root. Ids start at 1 for each call of WriteObjects and mean
 * nothing outside its result. A component or field that cannot be stored is logged and left out,
 * while a file beyond the reading limits is refused with an exception.
 */
#include <unordered_map>

#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneContent.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/StoredForm.h"

namespace Vorn::Engine {

using Reflection::FieldInfo;
using Reflection::Instance;
using Reflection::Registry;
using Reflection::TypeInfo;
using Reflection::ValueKind;
using Reflection::ValueTypeOf;

namespace {

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// typeid on a reference to a polymorphic object gives its concrete class, so this finds the
// derived type; null means that class was never registered.
const TypeInfo* RegisteredTypeOf(const Component& component) {
  return Registry::Global().Find(std::type_index(typeid(component)));
}

// Holds the id table for one set of roots. AssignIds must have run for every root before the first
// WriteObject: the lookups with at() throw on an object without an id, and a reference to one
// would be treated as pointing outside.
class Writer {
 public:
  explicit Writer(const SceneWriteOptions& options) : _options(options) {
    _codec.write = [this](const Object* object) { return WriteReference(object); };
    _json.objects = &_codec;
  }

  // Numbers an object, its transform, its components and then its children, depth first. An object
  // with two registered components takes 1 to 4, and its first child starts at 5. Unregistered
  // components and dead children are passed over exactly as in WriteObject; the two must keep
  // skipping the same things.
  void AssignIds(SceneObject& object) {
    _ids[&object] = _next++;
    _ids[&object.GetTransform()] = _next++;
    for (Component* c : object.Components()) {
      if (c == &object.GetTransform() || !RegisteredTypeOf(*c)) continue;
      _ids[c] = _next++;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
      if (object.Child(i).IsAlive()) AssignIds(object.Child(i));
    }
  }

  Json::Value WriteObject(SceneObject& object) {
    Json::Value out = Json::Value::object();
    out["id"] = _ids.at(&object);
    out["name"] = object.Name();
    out["active"] = object.ActiveSelf();
    out["tag"] = object.Tag();
    out["layer"] = object.Layer();
    const Transform& t = object.GetTransform();
    Json::Value transform = Json::Value::object();
    transform["id"] = _ids.at(&t);
    transform["position"] = Json::WriteValue(ValueTypeOf<Vec3>(), &t.LocalPosition());
    transform["rotation"] = Json::WriteValue(ValueTypeOf<Quat>(), &t.LocalRotation());
    transform["scale"] = Json::WriteValue(ValueTypeOf<Vec3>(), &t.LocalScale());
    out["transform"] = std::move(transform);
    Json::Value components = Json::Value::array();
    for (Component* c : object.Components()) {
      // The transform has its own member above, and the reader refuses one listed among the
      // components.
      if (c == &t) continue;
      const TypeInfo* type = RegisteredTypeOf(*c);
      if (!type) {
        Log::Warning("A component of C++ type " + Reflection::TypeNameOf(typeid(*c)) + " on '" + object.Name() +
                     "' is not registered and is not stored");
        continue;
      }
      components.push_back(WriteComponent(*c, *type));
    }
    out["components"] = std::move(components);
    Json::Value children = Json::Value::array();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
      if (object.Child(i).IsAlive()) children.push_back(WriteObject(object.Child(i)));
    }
    out["children"] = std::move(children);
    return out;
  }

 private:
  Json::Value WriteComponent(Component& component, const TypeInfo& type) {
    Json::Value out = Json::Value::object();
    out["id"] = _ids.at(&component);
    out["type"] = type.FullName();
    out["enabled"] = component.IsEnabled();
    Json::Value fields = Json::Value::object();
    const Instance instance(dynamic_cast<void*>(&component), &type);
    for (const FieldInfo* field : type.Fields()) {
      if (!field->stored || field->type->kind == ValueKind::Opaque) continue;
      // The codec callback receives only the object pointed to, so the field being written is
      // noted here for the warning in WriteReference.
      _where = Json::DescribeObject(component) + ", field '" + field->name + "'";
      try {
        fields[field->name] = Json::WriteValue(*field->type, instance.FieldAddress(*field), _json);
      } catch (const Json::JsonError& e) {
        // Only this field is lost; the loop goes on with the component's other fields.
        Log::Warning("Field '" + field->name + "' of " + Json::DescribeObject(component) +
                     " is not stored: " + e.what());
      }
    }
    out["fields"] = std::move(fields);
    return out;
  }

  // Produces the single-member forms ReadReference accepts, trying them in a fixed order: an id
  // within the stored set, such as {"ref": 3}, then an instance id if outside references are kept,
  // then an asset name, then a template name. When instance ids are kept, assets are therefore
  // written that way too and their names are not looked up.
  Json::Value WriteReference(const Object* object) {
    if (!object) return nullptr;
    Json::Value out = Json::Value::object();
    if (auto it = _ids.find(object); it != _ids.end()) {
      out["ref"] = it->second;
      return out;
    }
    if (_options.keepOutsideReferences) {
      out["instanceID"] = object->InstanceID();
      return out;
    }
    if (_options.assets) {
      if (auto name = _options.assets->AssetNameOf(object); !name.empty()) {
        out["asset"] = name;
        return out;
      }
      if (auto name = _options.assets->TemplateNameOf(object); !name.empty()) {
        out["template"] = name;
        return out;
      }
    }
    Log::Warning(
        "The reference of " + _where + " to " + Json::DescribeObject(*object) +
        " points outside the stored objects and is neither a data asset nor a template; it is stored as empty");
    return nullptr;
  }

  const SceneWriteOptions& _options;
  Json::ObjectCodec _codec;
  Json::Options _json;
  std::unordered_map<const Object*, std::int64_t> _ids;
  std::int64_t _next = 1;
  std::string _where;
};

// A file that its own reader would refuse is not written at all.
std::string Readable(const Json::Value& file, const Json::Limits& limits, const std::string& what) {
  // The limits are checked against the finished text, indentation and closing newline included,
  // because that is the size a later read will meet.
  std::string text = Json::Dump(file, 2) + "\n";
  if (const std::string problem = Json::BeyondLimits(file, text.size(), limits); !problem.empty()) {
    throw Json::JsonError("the " + what + " is not written: reading it back would fail (" + problem + ")", "$");
  }
  return text;
}

}  // namespace

// The roots must not be null. The three loops cannot be merged: before-store calls may change what
// is stored, so they come first for all roots, and a reference from the first root to the last
// needs the last one's id before writing starts.
Json::Value SceneFile::WriteObjects(const std::vector<SceneObject*>& roots, const SceneWriteOptions& options) {
  for (SceneObject* root : roots) StoredForm::BeforeStore(*root);
  Writer writer(options);
  for (SceneObject* root : roots) writer.AssignIds(*root);
  Json::Value out = Json::Value::array();
  for (SceneObject* root : roots) out.push_back(writer.WriteObject(*root));
  return out;
}

std::string SceneFile::WriteScene(Scene& scene, const SceneWriteOptions& options) {
  Json::Value file = Json::Value::object();
  file["format"] = SceneFormat;
  file["version"] = Version;
  file["name"] = scene.Name();
  file["objects"] = WriteObjects(scene.Roots(), options);
  return Readable(file, options.limits, "scene " + Quoted(scene.Name()));
}

std::string SceneFile::WriteTemplate(SceneObject& root, const SceneWriteOptions& options) {
  Json::Value file = Json::Value::object();
  file["format"] = TemplateFormat;
  file["version"] = Version;
  // One root goes in, so the array holds exactly one element. A reference from the template to an
  // object outside this root gets no id and is handled as an outside reference.
  file["root"] = WriteObjects({&root}, options).at(0);
  return Readable(file, options.limits, "template of " + Quoted(root.Name()));
}

}  // namespace Vorn::Engine
