#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/assets/AssetDatabase.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Expansion.h"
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

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const TypeInfo* RegisteredTypeOf(const Component& component) {
  return Registry::Global().Find(std::type_index(typeid(component)));
}

// --- writing -----------------------------------------------------------------------

class Writer {
 public:
  explicit Writer(const SceneWriteOptions& options) : _options(options) {
    _codec.write = [this](const Object* object) { return WriteReference(object); };
    _json.objects = &_codec;
  }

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
      _where = Json::DescribeObject(component) + ", field '" + field->name + "'";
      try {
        fields[field->name] = Json::WriteValue(*field->type, instance.FieldAddress(*field), _json);
      } catch (const Json::JsonError& e) {
        Log::Warning("Field '" + field->name + "' of " + Json::DescribeObject(component) +
                     " is not stored: " + e.what());
      }
    }
    out["fields"] = std::move(fields);
    return out;
  }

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

// --- reading -----------------------------------------------------------------------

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

class Reader {
 public:
  Reader(std::string_view file, const SceneReadOptions& options, std::vector<LoadIssue>& issues)
      : _file(file), _options(options), _log(issues) {
    _codec.read = [this](const Json::Value& v, const std::string& path) { return ReadReference(v, path); };
    _json.objects = &_codec;
    _json.maxDepth = options.limits.maxDepth;
    _json.problems = [this](const Json::JsonError& e) { Issue(e.Path(), e.Message()); };
    // An in-memory form holds what live objects held; ranges judge what people write.
    _fromFile = !options.acceptInstanceIDs;
    _json.checkRanges = _fromFile;
  }

  // Issues already reported for this file (by the document hooks), so that the same
  // problem found again while reading is not reported twice.
  void Known(const std::vector<LoadIssue>& issues) { _log.Known(issues); }

  std::unique_ptr<SceneObject> ReadObject(const Json::Value& v, const std::string& path) {
    if (!v.is_object()) {
      Issue(path, "expected a scene object (a JSON object), found " + KindOf(v) + "; the entry is skipped");
      return nullptr;
    }
    auto object = std::make_unique<SceneObject>();
    Members(v, path, ObjectMembers(), "a scene object");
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
      if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 31) {
        object->SetLayer(static_cast<int>(it->get<std::int64_t>()));
      } else {
        Issue(path + ".layer", "expected a layer number from 0 to 31, found " + Json::Dump(*it));
      }
    }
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
          if (auto child = ReadObject((*it)[i], path + ".children[" + std::to_string(i) + "]")) {
            object->AddChild(std::move(child));
          }
        }
      }
    }
    return object;
  }

  // Where the entries of the document were written, when reading rewrote it.
  void SetSources(const SourceMap* sources) { _sources = sources; }

  // After every object and component exists, so references resolve in any order.
  void ReadFields() { ReadFields(0, _pending.size()); }
  std::size_t PendingCount() const { return _pending.size(); }
  void ReadFields(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end && i < _pending.size(); ++i) {
      const Pending& p = _pending[i];
      if (!p.component->IsAlive()) continue;
      const Instance instance(dynamic_cast<void*>(p.component), p.type);
      if (!p.fields->is_object()) {
        Issue(p.path, "expected an object of fields, found " + KindOf(*p.fields));
        continue;
      }
      // Every refused field and unknown member goes to the issues; the others are read.
      try {
        Json::Overwrite(instance, *p.fields, _json, p.path);
      } catch (const Json::JsonError& e) {
        Issue(e.Path().empty() ? p.path : e.Path(), e.Message());
      } catch (const std::exception& e) {
        Issue(p.path, e.what());
      }
      for (const auto& problem : Reflection::CheckSettings(instance))
        Issue(p.path + "." + problem.field, problem.message);
    }
  }

  // Tells every component of the hierarchy that it was loaded, each inside a scope that
  // names its file and entry, so what it finds in stored text of its own is reported here.
  void AfterLoad(SceneObject& root) {
    for (SceneObject* object : root.Hierarchy()) {
      for (Component* component : object->Components()) {
        auto it = _paths.find(component);
        if (!_fromFile || it == _paths.end()) {
          StoredForm::AfterLoad(*component);
          continue;
        }
        LoadScope scope(_file, it->second, _log, &_paths);
        StoredForm::AfterLoad(*component);
      }
    }
  }

  void Finish() { _log.Finish(); }
  LoadScope::Paths TakePaths() { return std::move(_paths); }

 private:
  struct Pending {
    Component* component;
    const TypeInfo* type;
    const Json::Value* fields;
    std::string path;
  };

  void Issue(const std::string& path, const std::string& message) {
    LoadIssue issue{_file, path, message};
    if (_sources) _sources->Translate(issue);
    _log.Report(std::move(issue));
  }

  // Reports the members of `v` that an entry of this kind does not have.
  void Members(const Json::Value& v, const std::string& path, const std::vector<std::string>& names, const char* what) {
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

  void RegisterId(const Json::Value& v, const std::string& path, Object* object) {
    auto it = v.find("id");
    if (it == v.end()) return;
    if (!it->is_number_integer() || it->get<std::int64_t>() <= 0) {
      Issue(path + ".id", "expected a positive whole number, found " + Json::Dump(*it));
      return;
    }
    const auto id = it->get<std::int64_t>();
    if (!_ids.emplace(id, object).second) {
      Issue(path + ".id",
            "the id " + std::to_string(id) + " is used twice in this file; references to it name the first");
    }
  }

  void ReadTransform(const Json::Value& v, const std::string& path, Transform& transform) {
    if (!v.is_object()) {
      Issue(path, "expected an object, found " + KindOf(v));
      return;
    }
    Members(v, path, TransformMembers(), "a transform");
    RegisterId(v, path, &transform);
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
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (!std::isfinite(length) || length < 1e-6f) {
          Issue(path + ".rotation", "expected a rotation quaternion {x, y, z, w} of non-zero finite length");
        } else {
          transform.SetLocalRotation(Quat(q.w / length, q.x / length, q.y / length, q.z / length));
        }
      } catch (const Json::JsonError& e) {
        Issue(e.Path(), e.Message());
      }
    }
  }

  void ReadComponent(const Json::Value& v, const std::string& path, SceneObject& object) {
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
    if (auto it = v.find("fields"); it != v.end()) _pending.push_back({&added, type, &*it, path + ".fields"});
  }

  void SkippedId(const Json::Value& v) {
    auto it = v.find("id");
    if (it != v.end() && it->is_number_integer()) _skipped.insert(it->get<std::int64_t>());
  }

  Object* ReadReference(const Json::Value& v, const std::string& path) {
    if (v.is_null()) return nullptr;
    static const std::string expected =
        "expected null or a reference: {\"ref\": id}, {\"asset\": name} or {\"template\": name}";
    if (!v.is_object() || v.size() != 1) throw Json::JsonError(expected + ", found " + Json::Dump(v), path);
    const auto member = v.begin();
    const std::string& key = member.key();
    const Json::Value& value = member.value();
    if (key == "ref") {
      if (!value.is_number_integer()) throw Json::JsonError("expected a whole-number id", path + ".ref");
      auto it = _ids.find(value.get<std::int64_t>());
      if (it == _ids.end()) {
        if (_skipped.count(value.get<std::int64_t>())) return nullptr;
        throw Json::JsonError(
            "no scene object, transform or component has the id " + Json::Dump(value) + " in this file", path + ".ref");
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
    if (key == "instanceID" && _options.acceptInstanceIDs) {
      if (!value.is_number_integer()) throw Json::JsonError("expected a whole number", path + ".instanceID");
      return Object::FindByInstanceID(value.get<std::int64_t>());
    }
    throw Json::JsonError(expected + ", found " + Json::Dump(v), path);
  }

  std::string _file;
  const SceneReadOptions& _options;
  IssueLog _log;
  bool _fromFile = true;
  Json::ObjectCodec _codec;
  Json::Options _json;
  std::unordered_map<std::int64_t, Object*> _ids;
  std::set<std::int64_t> _skipped;
  LoadScope::Paths _paths;
  std::vector<Pending> _pending;
  const SourceMap* _sources = nullptr;
};

std::map<std::string, DocumentHook>& DocumentHooks() {
  static std::map<std::string, DocumentHook> hooks;
  return hooks;
}

Json::Value ParseChecked(std::string_view text, std::string_view file, const Json::Limits& limits,
                         std::string_view format) {
  Json::Value root;
  try {
    root = Json::Parse(text, limits);
  } catch (const Json::JsonError& e) {
    throw LoadError({std::string(file), "$", e.what()});
  }
  if (!root.is_object()) throw LoadError({std::string(file), "$", "expected a JSON object, found " + KindOf(root)});
  auto it = root.find("format");
  if (it == root.end() || !it->is_string() || it->get<std::string>() != format) {
    throw LoadError({std::string(file), "$.format",
                     "expected \"" + std::string(format) + "\"" +
                         (it == root.end() ? std::string(", the member is missing") : ", found " + Json::Dump(*it))});
  }
  auto version = root.find("version");
  if (version != root.end() && (!version->is_number_integer() || version->get<std::int64_t>() < 1 ||
                                version->get<std::int64_t>() > SceneFile::Version)) {
    throw LoadError(
        {std::string(file), "$.version",
         "this engine reads version " + std::to_string(SceneFile::Version) + ", found " + Json::Dump(*version)});
  }
  return root;
}

// Reports the top-level members that a file of `format` does not have, once the hooks wrote
// it in the stored form.
void TopLevelMembers(const Json::Value& root, std::string_view file, std::string_view format,
                     std::vector<LoadIssue>& issues) {
  static const std::vector<std::string> sceneMembers{"format", "version", "name", "objects"};
  static const std::vector<std::string> templateMembers{"format", "version", "root"};
  const auto& names = format == SceneFile::SceneFormat ? sceneMembers : templateMembers;
  for (const auto& [key, value] : root.items()) {
    if (std::find(names.begin(), names.end(), key) != names.end()) continue;
    std::string message =
        Quoted(key) + " is not a member of a " + (format == SceneFile::SceneFormat ? "scene" : "template") + " file";
    const auto hints = Reflection::ClosestNames(key, names);
    if (!hints.empty()) message += "; did you mean " + hints.front() + "?";
    issues.push_back({std::string(file), "$." + key, message + "; it is ignored"});
    Log::Error(issues.back().Text());
  }
}

// A parsed file as the reader takes it: its instances written out, the hooks applied.
void Prepare(Json::Value& root, std::string_view file, std::string_view format, const SceneReadOptions& options,
             std::vector<LoadIssue>& issues, SourceMap& sources) {
  const std::size_t before = issues.size();
  Expansion::Expand(root, file, options.assets, issues, sources);
  for (std::size_t i = before; i < issues.size(); ++i) Log::Error(issues[i].Text());
  sources.BeginLayer();
  SceneFile::ApplyDocumentHooks(root, file, issues, sources);
  TopLevelMembers(root, file, format, issues);
}

Json::Value ParseFile(std::string_view text, std::string_view file, const SceneReadOptions& options,
                      std::string_view format, std::vector<LoadIssue>& issues, SourceMap& sources) {
  Json::Value root = SceneFile::Parse(text, file, options.limits, format);
  Prepare(root, file, format, options, issues, sources);
  return root;
}

}  // namespace

Json::Value SceneFile::WriteObjects(const std::vector<SceneObject*>& roots, const SceneWriteOptions& options) {
  for (SceneObject* root : roots) StoredForm::BeforeStore(*root);
  Writer writer(options);
  for (SceneObject* root : roots) writer.AssignIds(*root);
  Json::Value out = Json::Value::array();
  for (SceneObject* root : roots) out.push_back(writer.WriteObject(*root));
  return out;
}

namespace {

// A file that its own reader would refuse is not written at all.
std::string Readable(const Json::Value& file, const Json::Limits& limits, const std::string& what) {
  std::string text = Json::Dump(file, 2) + "\n";
  if (const std::string problem = Json::BeyondLimits(file, text.size(), limits); !problem.empty()) {
    throw Json::JsonError("the " + what + " is not written: reading it back would fail (" + problem + ")", "$");
  }
  return text;
}

}  // namespace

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
  file["root"] = WriteObjects({&root}, options).at(0);
  return Readable(file, options.limits, "template of " + Quoted(root.Name()));
}

namespace {

LoadedObjects ReadEntries(const std::vector<std::pair<const Json::Value*, std::string>>& entries, std::string_view file,
                          const SceneReadOptions& options, const std::vector<LoadIssue>& known = {},
                          std::shared_ptr<const SourceMap> sources = nullptr) {
  LoadedObjects loaded;
  loaded.sources = std::move(sources);
  Reader reader(file, options, loaded.issues);
  reader.SetSources(loaded.sources.get());
  reader.Known(known);
  for (const auto& [value, path] : entries) {
    if (auto root = reader.ReadObject(*value, path)) {
      if (!options.acceptInstanceIDs) root->SetSourceFile(std::string(file));
      loaded.roots.push_back(std::move(root));
    }
  }
  reader.ReadFields();
  for (auto& root : loaded.roots) reader.AfterLoad(*root);
  reader.Finish();
  loaded.componentPaths = reader.TakePaths();
  return loaded;
}

}  // namespace

namespace {

LoadedObjects ReadArray(const Json::Value& objects, std::string_view file, const std::string& path,
                        const SceneReadOptions& options, const std::vector<LoadIssue>& known,
                        std::shared_ptr<const SourceMap> sources = nullptr) {
  if (!objects.is_array()) {
    LoadedObjects loaded;
    LoadIssue issue{std::string(file), path, "expected an array of scene objects, found " + KindOf(objects)};
    Log::Error(issue.Text());
    loaded.issues.push_back(std::move(issue));
    return loaded;
  }
  std::vector<std::pair<const Json::Value*, std::string>> entries;
  for (std::size_t i = 0; i < objects.size(); ++i)
    entries.emplace_back(&objects[i], path + "[" + std::to_string(i) + "]");
  return ReadEntries(entries, file, options, known, std::move(sources));
}

}  // namespace

LoadedObjects SceneFile::ReadObjects(const Json::Value& objects, std::string_view file, const std::string& path,
                                     const SceneReadOptions& options) {
  return ReadArray(objects, file, path, options, {});
}

Json::Value SceneFile::Parse(std::string_view text, std::string_view file, const Json::Limits& limits,
                             std::string_view format) {
  return ParseChecked(text, file, limits, format);
}

void SceneFile::SetDocumentHook(const std::string& owner, DocumentHook hook) {
  if (hook) {
    DocumentHooks()[owner] = std::move(hook);
  } else {
    DocumentHooks().erase(owner);
  }
}

void SceneFile::ApplyDocumentHooks(Json::Value& document, std::string_view file, std::vector<LoadIssue>& issues) {
  SourceMap sources;
  ApplyDocumentHooks(document, file, issues, sources);
}

void SceneFile::ApplyDocumentHooks(Json::Value& document, std::string_view file, std::vector<LoadIssue>& issues,
                                   SourceMap& sources) {
  for (const auto& [owner, hook] : DocumentHooks()) {
    const std::size_t before = issues.size();
    // A hook reports at paths of the document it was given, before its own moves.
    const SourceMap given = sources;
    hook(document, file, issues, sources);
    sources.BeginLayer();
    for (std::size_t i = before; i < issues.size(); ++i) {
      given.Translate(issues[i]);
      Log::Error(issues[i].Text());
    }
  }
}

namespace {

void Prepend(std::vector<LoadIssue>& first, std::vector<LoadIssue>& issues) {
  if (first.empty()) return;
  issues.insert(issues.begin(), std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()));
}

}  // namespace

LoadedObjects SceneFile::ReadScene(std::string_view text, std::string_view file, const SceneReadOptions& options) {
  std::vector<LoadIssue> hookIssues;
  auto sources = std::make_shared<SourceMap>();
  const Json::Value root = ParseFile(text, file, options, SceneFormat, hookIssues, *sources);
  std::string name;
  if (auto it = root.find("name"); it != root.end() && it->is_string()) name = it->get<std::string>();
  auto objects = root.find("objects");
  if (objects == root.end()) throw LoadError({std::string(file), "$.objects", "the member is missing"});
  LoadedObjects loaded = ReadArray(*objects, file, "$.objects", options, hookIssues, sources);
  Prepend(hookIssues, loaded.issues);
  loaded.name = std::move(name);
  if (auto it = root.find("name"); it != root.end() && !it->is_string()) {
    LoadIssue issue{std::string(file), "$.name", "expected a string, found " + KindOf(*it)};
    Log::Error(issue.Text());
    loaded.issues.push_back(std::move(issue));
  }
  return loaded;
}

namespace {

LoadedObjects ReadTemplateDocument(const Json::Value& root, std::string_view file, const SceneReadOptions& options,
                                   std::vector<LoadIssue>& hookIssues, std::shared_ptr<const SourceMap> sources) {
  auto object = root.find("root");
  if (object == root.end()) throw LoadError({std::string(file), "$.root", "the member is missing"});
  if (!object->is_object())
    throw LoadError({std::string(file), "$.root", "expected a scene object, found " + KindOf(*object)});
  LoadedObjects loaded = ReadEntries({{&*object, "$.root"}}, file, options, hookIssues, std::move(sources));
  if (loaded.roots.empty()) throw LoadError({std::string(file), "$.root", "the template's root could not be read"});
  Prepend(hookIssues, loaded.issues);
  return loaded;
}

}  // namespace

LoadedObjects SceneFile::ReadTemplate(std::string_view text, std::string_view file, const SceneReadOptions& options) {
  std::vector<LoadIssue> hookIssues;
  auto sources = std::make_shared<SourceMap>();
  Json::Value root = Parse(text, file, options.limits, TemplateFormat);
  auto object = root.find("root");
  if (object == root.end()) throw LoadError({std::string(file), "$.root", "the member is missing"});
  if (!object->is_object())
    throw LoadError({std::string(file), "$.root", "expected a scene object, found " + KindOf(*object)});
  Prepare(root, file, TemplateFormat, options, hookIssues, *sources);
  // A variant whose base cannot be placed has no root; the issues say why.
  if (root["root"].is_null()) {
    LoadedObjects loaded;
    loaded.issues = std::move(hookIssues);
    loaded.sources = std::move(sources);
    return loaded;
  }
  return ReadTemplateDocument(root, file, options, hookIssues, sources);
}

LoadedObjects SceneFile::ReadTemplate(const ExpandedTemplate& expanded, const SceneReadOptions& options) {
  if (expanded.failed || !expanded.root.is_object()) {
    throw LoadError({expanded.file, "$.root", "the template's root could not be written out"});
  }
  std::vector<LoadIssue> hookIssues;
  auto sources = std::make_shared<SourceMap>(expanded.sources ? *expanded.sources : SourceMap());
  Json::Value root = Json::Value::object();
  root["format"] = TemplateFormat;
  root["version"] = Version;
  root["root"] = expanded.root;
  sources->BeginLayer();
  ApplyDocumentHooks(root, expanded.file, hookIssues, *sources);
  return ReadTemplateDocument(root, expanded.file, options, hookIssues, sources);
}

Scene& SceneFile::LoadScene(Application& app, std::string_view text, std::string_view file,
                            const SceneReadOptions& options, std::vector<LoadIssue>* issues) {
  LoadedObjects loaded = ReadScene(text, file, options);
  Scene& scene = app.CreateScene(loaded.name.empty() ? std::string(file) : loaded.name);
  for (auto& root : loaded.roots) scene.Add(std::move(root));
  if (issues) *issues = std::move(loaded.issues);
  return scene;
}

// --- reading in pieces ----------------------------------------------------------------

namespace {

std::size_t CountObjects(const Json::Value& v, std::size_t& components, std::size_t depth = 0) {
  if (!v.is_object() || depth > 256) return 1;
  std::size_t count = 1;
  if (auto it = v.find("components"); it != v.end() && it->is_array()) components += it->size();
  if (auto it = v.find("children"); it != v.end() && it->is_array()) {
    for (const auto& child : *it) count += CountObjects(child, components, depth + 1);
  }
  return count;
}

}  // namespace

struct SceneReading::State {
  enum class Phase { Parse, Build, Fields, AfterLoad, Done };

  std::string text;
  std::string file;
  SceneReadOptions options;
  Phase phase = Phase::Parse;
  Json::Value document;
  std::vector<std::size_t> rootCosts;
  std::size_t next = 0;
  std::size_t doneUnits = 0;
  std::size_t totalUnits = 1;
  LoadedObjects loaded;
  std::unique_ptr<Reader> reader;
  std::vector<LoadIssue> hookIssues;
  std::shared_ptr<SourceMap> sources = std::make_shared<SourceMap>();

  // One unit of work (a whole root while building); returns the units it counted.
  std::size_t Work() {
    switch (phase) {
      case Phase::Parse: {
        document = ParseFile(text, file, options, SceneFile::SceneFormat, hookIssues, *sources);
        loaded.sources = sources;
        std::string().swap(text);
        if (auto it = document.find("name"); it != document.end()) {
          if (it->is_string()) {
            loaded.name = it->get<std::string>();
          } else {
            hookIssues.push_back({file, "$.name", "expected a string, found " + KindOf(*it)});
            Log::Error(hookIssues.back().Text());
          }
        }
        auto objects = document.find("objects");
        if (objects == document.end()) throw LoadError({file, "$.objects", "the member is missing"});
        if (!objects->is_array()) {
          throw LoadError({file, "$.objects", "expected an array of scene objects, found " + KindOf(*objects)});
        }
        reader = std::make_unique<Reader>(file, options, loaded.issues);
        reader->SetSources(sources.get());
        reader->Known(hookIssues);
        std::size_t objectCount = 0;
        std::size_t components = 0;
        for (const auto& root : *objects) {
          rootCosts.push_back(CountObjects(root, components));
          objectCount += rootCosts.back();
        }
        totalUnits = 1 + objectCount + components + objectCount;
        phase = Phase::Build;
        return 1;
      }
      case Phase::Build: {
        const Json::Value& objects = document["objects"];
        if (next >= objects.size()) {
          phase = Phase::Fields;
          next = 0;
          return 0;
        }
        const std::size_t i = next++;
        if (auto root = reader->ReadObject(objects[i], "$.objects[" + std::to_string(i) + "]")) {
          if (!options.acceptInstanceIDs) root->SetSourceFile(file);
          loaded.roots.push_back(std::move(root));
        }
        return rootCosts[i];
      }
      case Phase::Fields: {
        // Components skipped while building have no fields to read; their units count here.
        if (next >= reader->PendingCount()) {
          phase = Phase::AfterLoad;
          next = 0;
          return 0;
        }
        reader->ReadFields(next, next + 1);
        ++next;
        return 1;
      }
      case Phase::AfterLoad: {
        if (next >= loaded.roots.size()) {
          phase = Phase::Done;
          doneUnits = totalUnits;
          reader->Finish();
          loaded.componentPaths = reader->TakePaths();
          Prepend(hookIssues, loaded.issues);
          return 0;
        }
        SceneObject& root = *loaded.roots[next++];
        reader->AfterLoad(root);
        return root.Hierarchy().size();
      }
      case Phase::Done: return 0;
    }
    return 0;
  }
};

SceneReading::SceneReading(std::string text, std::string file, SceneReadOptions options)
    : _state(std::make_unique<State>()) {
  _state->text = std::move(text);
  _state->file = std::move(file);
  _state->options = options;
}

SceneReading::~SceneReading() = default;

bool SceneReading::Step(std::size_t budget) {
  std::size_t spent = 0;
  do {
    if (_state->phase == State::Phase::Done) break;
    const std::size_t units = _state->Work();
    spent += units;
    _state->doneUnits = std::min(_state->totalUnits, _state->doneUnits + units);
  } while (spent < budget);
  return Done();
}

bool SceneReading::Done() const {
  return _state->phase == State::Phase::Done;
}

float SceneReading::Progress() const {
  if (Done()) return 1.0f;
  return static_cast<float>(_state->doneUnits) / static_cast<float>(std::max<std::size_t>(1, _state->totalUnits));
}

const std::string& SceneReading::File() const {
  return _state->file;
}

LoadedObjects SceneReading::Take() {
  return std::move(_state->loaded);
}

}  // namespace Vorn::Engine
