/*
 * Builds live scene objects from parsed JSON in three passes whose order matters. ReadObject
 * creates the tree and records ids, paths and the still unread field blocks; ReadFields then fills
 * the components, resolving references through those ids; AfterLoad notifies the components last.
 * A problem in an entry is reported through Issue, and reading goes on with the rest, the affected
 * value staying as it was. The recorded field blocks are pointers into the JSON document, so the
 * document must stay in place and unchanged until the last ReadFields call.
 */
#include "engine/scene/SceneReader.h"

#include <algorithm>
#include <cmath>

#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneContent.h"
#include "engine/scene/StoredForm.h"

namespace Vorn::Engine::Detail {

using Reflection::Instance;
using Reflection::Registry;
using Reflection::TypeInfo;
using Reflection::ValueTypeOf;

namespace {

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The members each kind of entry may have; anything else is reported with a hint.
const std::vector<std::string>& ObjectMembers() {
  static const std::vector<std::string> names{"id",    "name",      "active",     "tag",
                                              "layer", "transform", "components", "children"};
  return names;
}
const std::vector<std::string>& TransformMembers() {
  static const std::vector<std::string> names{"id", "position", "rotation", "scale"};
  return names;
}
const std::vector<std::string>& ComponentMembers() {
  static const std::vector<std::string> names{"id", "type", "enabled", "fields"};
  return names;
}

}  // namespace

// The default case takes the integer, unsigned and floating kinds together, since a message only
// needs to say "a number".
std::string KindOf(const Json::Value& v) {
  switch (v.type()) {
    case Json::Value::value_t::null: return "null";
    case Json::Value::value_t::object: return "an object";
    case Json::Value::value_t::array: return "an array";
    case Json::Value::value_t::string: return "a string";
    case Json::Value::value_t::boolean: return "a boolean";
    default: return "a number";
  }
}

// The options are kept by reference and must outlive the reader. The codec captures this and _json
// points at _codec, so a reader must stay at one address; a copied or moved one would still call
// into the first.
SceneReader::SceneReader(std::string_view file, const SceneReadOptions& options, std::vector<LoadIssue>& issues)
    : _file(file), _options(options), _log(issues) {
  _codec.read = [this](const Json::Value& v, const std::string& path) { return ReadReference(v, path); };
  _json.objects = &_codec;
  _json.maxDepth = options.limits.maxDepth;
  _json.problems = [this](const Json::JsonError& e) { Issue(e.Path(), e.Message()); };
  // An in-memory form holds what live objects held; ranges judge what people write.
  _fromFile = !options.acceptInstanceIDs;
  _json.checkRanges = _fromFile;
}

// Reads one entry and, by recursion, its children. Null comes back only for an entry that is not a
// JSON object; a member of the wrong kind is reported and the new object keeps its default for it.
// Paths grow on the way down, as in $.objects[0].children[2].components[1].
std::unique_ptr<SceneObject> SceneReader::ReadObject(const Json::Value& v, const std::string& path) {
  if (!v.is_object()) {
    Issue(path, "expected a scene object (a JSON object), found " + KindOf(v) + "; the entry is skipped");
    return nullptr;
  }
  auto object = std::make_unique<SceneObject>();
  Members(v, path, ObjectMembers(), "a scene object");
  // The object registers before its transform, components and children, so when one id is used
  // twice the entry met first in this depth-first order keeps it.
  RegisterId(v, path, object.get());
  if (auto it = v.find("name"); it != v.end()) {
    if (it->is_string()) {
      object->SetName(it->get<std::string>());
    } else {
      Issue(path + ".name", "expected a string, found " + KindOf(*it));
    }
  }
  if (auto it = v.find("active"); it != v.end()) {
    if (it->is_boolean()) {
      object->SetActive(it->get<bool>());
    } else {
      Issue(path + ".active", "expected true or false, found " + KindOf(*it));
    }
  }
  if (auto it = v.find("tag"); it != v.end()) {
    if (it->is_string()) {
      object->SetTag(it->get<std::string>());
    } else {
      Issue(path + ".tag", "expected a string, found " + KindOf(*it));
    }
  }
  if (auto it = v.find("layer"); it != v.end()) {
    // The kind is tested first because reading a string or an object as an integer would throw.
    // The range is tested in 64 bits, before the cast: 4294967297 is refused here, while narrowing
    // it to int first could turn it into layer 1.
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 31) {
      object->SetLayer(static_cast<int>(it->get<std::int64_t>()));
    } else {
      Issue(path + ".layer", "expected a layer number from 0 to 31, found " + Json::Dump(*it));
    }
  }
  // Every scene object already has a transform, so this fills the existing one instead of creating
  // another.
  if (auto it = v.find("transform"); it != v.end()) ReadTransform(*it, path + ".transform", object->GetTransform());
  if (auto it = v.find("components"); it != v.end()) {
    if (!it->is_array()) {
      Issue(path + ".components", "expected an array, found " + KindOf(*it));
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        ReadComponent((*it)[i], path + ".components[" + std::to_string(i) + "]", *object);
      }
    }
  }
  if (auto it = v.find("children"); it != v.end()) {
    if (!it->is_array()) {
      Issue(path + ".children", "expected an array, found " + KindOf(*it));
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        // A skipped child adds nothing to the object but still uses up its index, so the paths of
        // later children match their places in the document.
        if (auto child = ReadObject((*it)[i], path + ".children[" + std::to_string(i) + "]")) {
          object->AddChild(std::move(child));
        }
      }
    }
  }
  return object;
}

// Reads the pending blocks from begin up to but not including end, cut off at the number recorded.
// Ranges may be one entry long, which is how SceneReading spreads this pass over frames; by then
// every object of the file must have been built.
void SceneReader::ReadFields(std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end && i < _pending.size(); ++i) {
    const Pending& p = _pending[i];
    if (!p.component->IsAlive()) continue;
    // The cast to void* yields the address of the complete object, which is what the concrete
    // type's field layout refers to. The Component pointer itself may point elsewhere inside the
    // object when the class has several bases.
    const Instance instance(dynamic_cast<void*>(p.component), p.type);
    if (!p.fields->is_object()) {
      Issue(p.path, "expected an object of fields, found " + KindOf(*p.fields));
      continue;
    }
    // Every refused field and unknown member goes to the issues; the others are read.
    try {
      Json::Overwrite(instance, *p.fields, _json, p.path);
    } catch (const Json::JsonError& e) {
      // An error that carries no path of its own is placed at the fields block, so the issue still
      // leads to the right component.
      Issue(e.Path().empty() ? p.path : e.Path(), e.Message());
    } catch (const std::exception& e) {
      Issue(p.path, e.what());
    }
    // Runs after the overwrite, and also after a caught error, so it judges the values the
    // component really ends up with, including defaults the file did not touch.
    for (const auto& problem : Reflection::CheckSettings(instance))
      Issue(p.path + "." + problem.field, problem.message);
  }
}

// Components without a recorded path are notified outside a scope. That includes the transform,
// which ReadTransform fills without recording one, and every component of an in-memory form.
void SceneReader::AfterLoad(SceneObject& root) {
  for (SceneObject* object : root.Hierarchy()) {
    for (Component* component : object->Components()) {
      auto it = _paths.find(component);
      if (!_fromFile || it == _paths.end()) {
        StoredForm::AfterLoad(*component);
        continue;
      }
      // The scope is alive for just this one notification, so anything reported during it is tied
      // to this component's entry.
      LoadScope scope(_file, it->second, _log, &_paths);
      StoredForm::AfterLoad(*component);
    }
  }
}

// Paths are built against the document as it was read. If a source map is set, the issue is
// translated before it is logged, so that it points to where the entry was written.
void SceneReader::Issue(const std::string& path, const std::string& message) {
  LoadIssue issue{_file, path, message};
  if (_sources) _sources->Translate(issue);
  _log.Report(std::move(issue));
}

// Unknown members are reported but never stop the entry from being read.
void SceneReader::Members(const Json::Value& v, const std::string& path, const std::vector<std::string>& names,
                          const char* what) {
  // Keys in an object are distinct, so more members than allowed names means at least one is
  // unknown and the quick test is pointless: a transform with 5 members against 4 names goes
  // straight to the reporting loop. The usual entry passes the quick test and returns without
  // building a message.
  if (v.size() <= names.size()) {
    bool all = true;
    for (const auto& [key, value] : v.items()) all = all && std::find(names.begin(), names.end(), key) != names.end();
    if (all) return;
  }
  for (const auto& [key, value] : v.items()) {
    if (std::find(names.begin(), names.end(), key) != names.end()) continue;
    std::string message = Quoted(key) + " is not a member of " + what;
    const auto hints = Reflection::ClosestNames(key, names);
    if (!hints.empty()) message += "; did you mean " + hints.front() + "?";
    Issue(path + "." + key, message + "; it is ignored");
  }
}

// An id is optional; an entry without one is built but cannot be named by a reference. Zero,
// negative and non-integer ids are reported and not recorded, so a reference using one finds no
// entry here.
void SceneReader::RegisterId(const Json::Value& v, const std::string& path, Object* object) {
  auto it = v.find("id");
  if (it == v.end()) return;
  if (!it->is_number_integer() || it->get<std::int64_t>() <= 0) {
    Issue(path + ".id", "expected a positive whole number, found " + Json::Dump(*it));
    return;
  }
  const auto id = it->get<std::int64_t>();
  // emplace leaves an existing entry alone, so the second user of an id is still built but does
  // not take over the references.
  if (!_ids.emplace(id, object).second) {
    Issue(path + ".id",
          "the id " + std::to_string(id) + " is used twice in this file; references to it name the first");
  }
}

// Position, scale and rotation are read independently, so a bad one is reported and keeps its
// present value while the others still apply.
void SceneReader::ReadTransform(const Json::Value& v, const std::string& path, Transform& transform) {
  if (!v.is_object()) {
    Issue(path, "expected an object, found " + KindOf(v));
    return;
  }
  Members(v, path, TransformMembers(), "a transform");
  RegisterId(v, path, &transform);
  // The value is a copy of the present one, and reading goes into that copy. If the reader throws
  // halfway through a vector, or a component turns out not finite, the transform has not been
  // touched.
  auto vector = [&](const char* name, Vec3 value, auto set) {
    auto it = v.find(name);
    if (it == v.end()) return;
    try {
      Json::ReadValue(ValueTypeOf<Vec3>(), &value, *it, {}, path + "." + name);
    } catch (const Json::JsonError& e) {
      Issue(e.Path(), e.Message());
      return;
    }
    if (!Finite(value)) {
      Issue(path + "." + name, "every component must be a finite number");
      return;
    }
    set(value);
  };
  vector("position", transform.LocalPosition(), [&](const Vec3& p) { transform.SetLocalPosition(p); });
  // Only files are held to this: an in-memory form may have to restore a live object whose scale
  // really was 0.
  vector("scale", transform.LocalScale(), [&](const Vec3& scale) {
    // A zero scale flattens the object and everything under it to nothing, with no way
    // back through rotation or child transforms; it is no object a file means to place.
    if (_fromFile && (scale.x == 0 || scale.y == 0 || scale.z == 0)) {
      Issue(path + ".scale", "a scale of 0 on any axis makes the object and its children vanish; found " +
                                 Json::Dump(*v.find("scale")) + "; it keeps " +
                                 Json::Dump(Json::WriteValue(ValueTypeOf<Vec3>(), &transform.LocalScale())));
      return;
    }
    transform.SetLocalScale(scale);
  });
  if (auto it = v.find("rotation"); it != v.end()) {
    Quat q = transform.LocalRotation();
    try {
      Json::ReadValue(ValueTypeOf<Quat>(), &q, *it, {}, path + ".rotation");
      // Any non-zero length is accepted and brought to 1, so {0, 0, 0, 2} becomes {0, 0, 0, 1}. A
      // NaN or infinite part makes the length non-finite, and a length under 1e-6 is too close to
      // zero to give a dependable direction when divided by.
      const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
      if (!std::isfinite(length) || length < 1e-6f) {
        Issue(path + ".rotation", "expected a rotation quaternion {x, y, z, w} of non-zero finite length");
      } else {
        // The constructor takes w first, while the file's message lists x, y, z, w; swapping the
        // order would give a different rotation without any error.
        transform.SetLocalRotation(Quat(q.w / length, q.x / length, q.y / length, q.z / length));
      }
    } catch (const Json::JsonError& e) {
      Issue(e.Path(), e.Message());
    }
  }
}

// Creates the component, but leaves its fields for ReadFields, because a reference in them may
// name an object further down the file. The type is checked fully before anything is created, so a
// refused entry leaves the scene object unchanged.
void SceneReader::ReadComponent(const Json::Value& v, const std::string& path, SceneObject& object) {
  if (!v.is_object()) {
    Issue(path, "expected a component (a JSON object), found " + KindOf(v) + "; the entry is skipped");
    return;
  }
  auto typeIt = v.find("type");
  if (typeIt == v.end() || !typeIt->is_string()) {
    Issue(path + ".type", "expected the component's full type name as a string; the component is skipped");
    return;
  }
  const std::string& name = typeIt->get_ref<const std::string&>();
  const Registry& registry = Registry::Global();
  // Both the IsA test and the creation go through the registered Component type, so without it
  // every component is refused.
  const TypeInfo* componentBase = registry.Find<Component>();
  const TypeInfo* type = registry.Find(name);
  std::string problem;
  if (!type) {
    problem = Quoted(name) + " is not a registered type";
    const auto hints = registry.Suggest(name);
    if (!hints.empty()) problem += "; did you mean " + hints.front() + "?";
  } else if (!componentBase || !type->IsA(*componentBase)) {
    problem = Quoted(name) + " is not an engine component type";
  } else if (type->CppType() == std::type_index(typeid(Transform))) {
    problem = "the transform is stored under \"transform\" of its object, not as a component";
  } else if (type->Abstract()) {
    problem = Quoted(name) + " is abstract and cannot be made";
  }
  if (!problem.empty()) {
    Issue(path + ".type", problem + "; the component is skipped");
    // Its id stays known, so references to the skipped component read as empty rather
    // than as a second problem.
    SkippedId(v);
    return;
  }
  std::unique_ptr<Component> component = type->Create<Component>(*componentBase);
  if (!component) {
    Issue(path + ".type", Quoted(name) + " could not be made; the component is skipped");
    SkippedId(v);
    return;
  }
  Members(v, path, ComponentMembers(), "a component");
  // Ownership passes to the scene object here, leaving the local pointer empty. The id, path and
  // pending entry must therefore use the returned reference.
  Component& added = object.AddComponent(std::move(component));
  RegisterId(v, path, &added);
  _paths[&added] = path;
  if (auto it = v.find("enabled"); it != v.end()) {
    if (it->is_boolean()) {
      added.SetEnabled(it->get<bool>());
    } else {
      Issue(path + ".enabled", "expected true or false, found " + KindOf(*it));
    }
  }
  // Stores a pointer to the fields inside the document, not a copy. A component without a fields
  // member gets no pending entry, so ReadFields neither fills nor checks it.
  if (auto it = v.find("fields"); it != v.end()) _pending.push_back({&added, type, &*it, path + ".fields"});
}

// This set is consulted only after the ids of built entries, so an id shared with a built entry
// still resolves to that entry.
void SceneReader::SkippedId(const Json::Value& v) {
  auto it = v.find("id");
  if (it != v.end() && it->is_number_integer()) _skipped.insert(it->get<std::int64_t>());
}

// Called through the codec whenever a field holds a reference. Returns null for an empty reference
// or one to a skipped component, and throws for a malformed or unknown one; ReadFields goes on
// after such an error.
Object* SceneReader::ReadReference(const Json::Value& v, const std::string& path) {
  if (v.is_null()) return nullptr;
  static const std::string expected =
      "expected null or a reference: {\"ref\": id}, {\"asset\": name} or {\"template\": name}";
  // Exactly one member is required, so {"ref": 3, "asset": "x"} is refused rather than one of the
  // two being picked.
  if (!v.is_object() || v.size() != 1) throw Json::JsonError(expected + ", found " + Json::Dump(v), path);
  const auto member = v.begin();
  const std::string& key = member.key();
  const Json::Value& value = member.value();
  if (key == "ref") {
    if (!value.is_number_integer()) throw Json::JsonError("expected a whole-number id", path + ".ref");
    auto it = _ids.find(value.get<std::int64_t>());
    if (it == _ids.end()) {
      if (_skipped.count(value.get<std::int64_t>())) return nullptr;
      throw Json::JsonError("no scene object, transform or component has the id " + Json::Dump(value) + " in this file",
                            path + ".ref");
    }
    return it->second;
  }
  if (key == "asset" || key == "template") {
    if (!value.is_string()) throw Json::JsonError("expected a name", path + "." + key);
    if (!_options.assets) {
      throw Json::JsonError("no asset database is given to resolve " + key + " " + Quoted(value.get<std::string>()),
                            path + "." + key);
    }
    const std::string name = value.get<std::string>();
    if (key == "asset") return _options.assets->ResolveAsset(name, path + ".asset");
    return _options.assets->ResolveTemplate(name, path + ".template");
  }
  // Instance ids name objects living in the running process, so only in-memory forms may use them.
  // In a file the same member falls through to the general error below.
  if (key == "instanceID" && _options.acceptInstanceIDs) {
    if (!value.is_number_integer()) throw Json::JsonError("expected a whole number", path + ".instanceID");
    return Object::FindByInstanceID(value.get<std::int64_t>());
  }
  throw Json::JsonError(expected + ", found " + Json::Dump(v), path);
}

}  // namespace Vorn::Engine::Detail
