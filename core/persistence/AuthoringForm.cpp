/*
 * Rewrites scene JSON in place from a form that is easy to write into the stored one: short action
 * lists become entries of an entity, interface fields move into their component's table, and
 * "Node.Port" texts become pairs of ids. Each object goes through these steps in that order before
 * its children, since the graph step reads the entries the action step has added. Problems are
 * collected as issues with the path the author used, and conversion goes on. The source map ties
 * moved values back to where they were written.
 */
#include "core/persistence/AuthoringForm.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/base/Ports.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Guid.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/TypeNames.h"

namespace Vorn::Core::Persistence {

using Engine::LoadIssue;
using Engine::LookUpType;
using Engine::SourceMap;
using Engine::Json::Value;
using Engine::Reflection::FieldInfo;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;

namespace {

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

struct Port {
  std::string id;
  bool input = false;
};

// One action or component that takes part in the graph step. The pointers lead into the document,
// or into Graph's `parsed` list for data read from text, so the arrays and objects around them
// must not gain or lose members while a Node is still read.
struct Node {
  std::string name;
  const TypeInfo* type = nullptr;
  Value* data = nullptr;  // the fields object of a component, the parsed data of an action
  // Where problems inside `data` are reported; for a short-form action this is the author's path,
  // not the stored one.
  std::string dataPath;
  Value* entry = nullptr;
  bool action = false;
  std::string id;
  std::map<std::string, Port> ports;
  // Port names in the order the type declares them, for messages; the map above sorts them by
  // name.
  std::vector<std::string> portOrder;
  // Output ports written as a bare list of connections rather than a port object.
  std::set<std::string> listPorts;
};

// Actions of the short form, by where they landed: the entity's component index and the
// index in its stored list, to the path the author wrote them at.
using ShortActions = std::map<std::pair<std::size_t, std::size_t>, std::string>;

const std::vector<std::string> ShortActionMembers{"type", "name", "fields"};

// Holds references to the caller's issue list and source map and a view of the file name, so an
// instance must not outlive the call that made it.
class Converter {
 public:
  Converter(std::string_view file, std::vector<LoadIssue>& issues, SourceMap& sources)
      : _file(file), _issues(issues), _sources(sources) {}

  void Object(Value& object, const std::string& path, std::size_t depth) {
    // The outermost object has depth 0, so levels 0 to 256 are converted and anything deeper is
    // left as written, which bounds the recursion.
    if (!object.is_object() || depth > 256) return;
    // This may erase "actions" and add "components", which can move the object's members, so the
    // others are looked up only afterwards.
    const ShortActions actions = Actions(object, path);
    auto components = object.find("components");
    if (components != object.end() && components->is_array()) {
      Interfaces(*components, path + ".components");
      Graph(*components, path + ".components", actions);
    }
    auto children = object.find("children");
    if (children != object.end() && children->is_array()) {
      for (std::size_t i = 0; i < children->size(); ++i) {
        Object((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1);
      }
    }
  }

 private:
  void Issue(const std::string& path, const std::string& message) {
    _issues.push_back({std::string(_file), path, message});
  }

  // Gives null for an entry that is no object, has no type text or names no type that is found;
  // the callers take null as an entry to pass over.
  static const TypeInfo* ComponentType(const Value& entry) {
    if (!entry.is_object()) return nullptr;
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) return nullptr;
    return LookUpType(type->get<std::string>(), Registry::Global().Find<Engine::Component>()).type;
  }

  // "actions": [{"type", "name", "fields"}] of a scene object become the stored entries of
  // its entity: the first CoreEntity among its components, or a new one after them.
  ShortActions Actions(Value& object, const std::string& path) {
    ShortActions placed;
    auto it = object.find("actions");
    if (it == object.end()) return placed;
    const std::string listPath = path + ".actions";
    // The list is moved out and its member erased before "components" may be added, because both
    // changes can move members of the object. The member is gone on every path from here, also
    // when the list turns out to be malformed.
    Value list = std::move(*it);
    object.erase("actions");
    if (!list.is_array()) {
      Issue(listPath, "expected a list of actions {\"type\", \"name\", \"fields\"}, found " + list.dump() +
                          "; the actions are skipped");
      return placed;
    }
    // Indexing adds a null member when there is none, so an absent list and a written null both
    // become an empty one.
    Value& components = object["components"];
    if (components.is_null()) components = Value::array();
    if (!components.is_array()) {
      Issue(listPath, "the object's components are not a list, so its actions have no entity; they are skipped");
      return placed;
    }
    const TypeInfo* entityType = Registry::Global().Find<Base::CoreEntity>();
    // The size stands for "not found" and is also the index a new entity will get: with two
    // components and no entity among them it stays 2, and the entity made below lands at
    // components[2].
    std::size_t entity = components.size();
    for (std::size_t k = 0; k < components.size(); ++k) {
      if (entityType && ComponentType(components[k]) == entityType) {
        entity = k;
        break;
      }
    }
    const std::string entityPath = path + ".components[" + std::to_string(entity) + "]";
    if (entity == components.size()) {
      Value made = Value::object();
      made["type"] = entityType ? entityType->FullName() : std::string("Vorn.Core.Base.CoreEntity");
      components.push_back(std::move(made));
      // The author never wrote this entity, so its path leads back to the action list that called
      // for it.
      _sources.Map(entityPath, "", listPath);
    }
    // Absent or null members are created empty; entries the entity already stores stay in front
    // and the short ones are appended after them.
    Value& fields = components[entity]["fields"];
    if (fields.is_null()) fields = Value::object();
    Value& stored = fields.is_object() ? fields["_serializedActions"] : fields;
    if (stored.is_null()) stored = Value::array();
    if (!stored.is_array()) {
      Issue(listPath, "the entity at " + entityPath + " holds no list of stored actions; the actions are skipped");
      return placed;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      Value& entry = list[i];
      const std::string entryPath = listPath + "[" + std::to_string(i) + "]";
      if (!entry.is_object()) {
        Issue(entryPath,
              "expected an action {\"type\", \"name\", \"fields\"}, found " + entry.dump() + "; the entry is skipped");
        continue;
      }
      for (const auto& [key, value] : entry.items()) {
        if (std::find(ShortActionMembers.begin(), ShortActionMembers.end(), key) == ShortActionMembers.end()) {
          Issue(entryPath + "." + key, "an action has no member " + Quoted(key) +
                                           Engine::Hint(key, ShortActionMembers, "its members") +
                                           "; the member is ignored");
        }
      }
      auto type = entry.find("type");
      if (type == entry.end() || !type->is_string()) {
        Issue(entryPath + ".type", "expected the action's type name as a string; the entry is skipped");
        continue;
      }
      Value converted = Value::object();
      converted["NodeTypeName"] = *type;
      // A name of the wrong kind is copied as well; Graph checks it and reports it at the author's
      // path.
      if (auto name = entry.find("name"); name != entry.end()) converted["name"] = *name;
      // An action without usable fields still gets an empty object. Graph takes data given as an
      // object as a sign of the authoring form, so the action receives its ids and its data is
      // written out as text there.
      Value data = Value::object();
      if (auto given = entry.find("fields"); given != entry.end()) {
        if (given->is_object()) {
          data = std::move(*given);
        } else {
          Issue(entryPath + ".fields", "expected an object of the action's fields, found " + given->dump());
        }
      }
      converted["SerializedData"] = std::move(data);
      // Counts what is stored already: after two existing actions the first accepted short entry
      // gets index 2, and skipped entries leave no gap. The index in the author's list can
      // therefore differ, which is why both paths are mapped.
      const std::size_t index = stored.size();
      const std::string storedPath = entityPath + ".fields._serializedActions[" + std::to_string(index) + "]";
      _sources.Map(storedPath, "", entryPath);
      _sources.Map(storedPath + ".NodeTypeName", "", entryPath + ".type");
      _sources.Map(storedPath + ".SerializedData", "", entryPath + ".fields");
      stored.push_back(std::move(converted));
      // Graph looks entries up by this pair to report their problems at the short list.
      placed[{entity, index}] = entryPath;
    }
    return placed;
  }

  // Types are few and files many: each type's interface fields are looked up once.
  static const std::vector<const FieldInfo*>& InterfaceFields(const TypeInfo& type) {
    static std::map<const TypeInfo*, std::vector<const FieldInfo*>> known;
    // The entry is added even when the type turns out to have no interface fields, so an empty
    // answer is remembered too and the fields are not searched again.
    auto [it, added] = known.try_emplace(&type);
    if (added) {
      for (const FieldInfo* field : type.Fields()) {
        if (Base::CoreComponent::IsInterfaceField(*field)) it->second.push_back(field);
      }
    }
    return it->second;
  }

  // Interface fields of component nodes written under their own name, holding a reference,
  // go into the component's table of stored objects, where the component looks for them.
  void Interfaces(Value& components, const std::string& path) {
    const TypeInfo* componentNode = Registry::Global().Find<Base::CoreComponent>();
    if (!componentNode) return;
    for (std::size_t k = 0; k < components.size(); ++k) {
      const TypeInfo* type = ComponentType(components[k]);
      if (!type || !type->IsA(*componentNode)) continue;
      const auto& interfaces = InterfaceFields(*type);
      if (interfaces.empty()) continue;
      auto fields = components[k].find("fields");
      if (fields == components[k].end() || !fields->is_object()) continue;
      const std::string fieldsPath = path + "[" + std::to_string(k) + "].fields";
      for (const FieldInfo* field : interfaces) {
        auto it = fields->find(field->name);
        if (it == fields->end()) continue;
        const std::string where = fieldsPath + "." + field->name;
        // A reference field is also read under its own name; an interface handle is not.
        const bool keep = field->type->kind == Engine::Reflection::ValueKind::ObjectRef;
        // A copy, because the erase below removes the member that `it` refers to.
        const Value value = *it;
        if (!keep) fields->erase(field->name);
        // Exactly one member is allowed: {"ref": id} passes, while {"ref": id, "x": 1} is reported
        // and not stored.
        const bool reference =
            value.is_null() || (value.is_object() && value.size() == 1 &&
                                (value.contains("ref") || value.contains("asset") || value.contains("template")));
        if (!reference) {
          Issue(where, "an interface field holds a reference ({\"ref\": id}, {\"asset\": name}) or null, found " +
                           value.dump() + "; the field stays empty");
          continue;
        }
        Value& table = (*fields)["_serializedObjects"];
        if (!table.is_object()) table = Value::object();
        // Both members exist before either is held: adding one moves the other.
        if (!table["keys"].is_array()) table["keys"] = Value::array();
        if (!table["values"].is_array()) table["values"] = Value::array();
        Value& keys = table["keys"];
        Value& values = table["values"];
        // The table is two parallel lists, a key and its value sharing an index. With keys "a" and
        // "b", field "b" gives 1, while a new "c" leaves `at` at 2, the size, which means not
        // found.
        std::size_t at = keys.size();
        for (std::size_t i = 0; i < keys.size(); ++i) {
          if (keys[i] == field->name) at = i;
        }
        // A written null clears the field, so its key and value are removed together to keep the
        // later pairs aligned.
        if (value.is_null()) {
          if (at < keys.size() && at < values.size()) {
            keys.erase(at);
            values.erase(at);
          }
          continue;
        }
        // A new field is appended to both lists; for a known one the value written under the
        // field's name replaces the one in the table.
        if (at == keys.size()) {
          keys.push_back(field->name);
          at = values.size();
          values.push_back(value);
        } else if (at < values.size()) {
          values[at] = value;
        }
        _sources.Map(fieldsPath + "._serializedObjects.values[" + std::to_string(at) + "]", "", where);
      }
    }
  }

  static bool IsPortField(const FieldInfo& field) { return Base::CoreNodeExtensions::IsPortField(field); }
  static bool IsInputPort(const FieldInfo& field) { return field.type->target == typeid(Base::InputCorePort); }

  // Tells whether a component uses connections by name: one text inside a member that is a list,
  // or inside the "Connections" list of a member that is an object, is enough. Members are not
  // matched against the type's ports here.
  static bool HasNameConnections(const Value& data) {
    if (!data.is_object()) return false;
    for (const auto& [key, value] : data.items()) {
      const Value* list = &value;
      if (value.is_object()) {
        auto it = value.find("Connections");
        if (it == value.end()) continue;
        list = &*it;
      }
      if (!list->is_array()) continue;
      for (const auto& entry : *list) {
        if (entry.is_string()) return true;
      }
    }
    return false;
  }

  // Works in four passes: collect the nodes, give them and their ports ids, resolve the
  // connections, write the data back. The ids must all exist before the first connection is
  // resolved, since it may name a node that comes later in the list.
  void Graph(Value& components, const std::string& path, const ShortActions& shortForm) {
    const Registry& registry = Registry::Global();
    const TypeInfo* componentNode = registry.Find<Base::CoreComponent>();
    const TypeInfo* actionNode = registry.Find<Base::CoreAction>();
    const TypeInfo* entityType = registry.Find<Base::CoreEntity>();
    if (!componentNode || !actionNode || !entityType) return;

    std::vector<Node> nodes;
    // Parsed action data lives here while the object is converted.
    std::vector<std::unique_ptr<Value>> parsed;
    // Set by the first node that has a name, nested action data or connections by name; without
    // one the object is left before any id is made.
    bool authoring = false;
    for (std::size_t k = 0; k < components.size(); ++k) {
      Value& entry = components[k];
      if (!entry.is_object()) continue;
      const std::string entryPath = path + "[" + std::to_string(k) + "]";
      auto typeIt = entry.find("type");
      if (typeIt == entry.end() || !typeIt->is_string()) continue;
      const TypeInfo* type = ComponentType(entry);
      if (!type) continue;  // the loader reports it, with a suggestion
      if (type == entityType) {
        auto fields = entry.find("fields");
        if (fields == entry.end() || !fields->is_object()) continue;
        auto actions = fields->find("_serializedActions");
        if (actions == fields->end() || !actions->is_array()) continue;
        for (std::size_t i = 0; i < actions->size(); ++i) {
          Value& action = (*actions)[i];
          if (!action.is_object()) continue;
          // Where the author wrote the entry: in the object's short list, or here.
          auto written = shortForm.find({k, i});
          const bool isShort = written != shortForm.end();
          const std::string actionPath =
              isShort ? written->second : entryPath + ".fields._serializedActions[" + std::to_string(i) + "]";
          const std::string typePath = actionPath + (isShort ? ".type" : ".NodeTypeName");
          // Members are looked up by name again below: adding one moves the others.
          std::optional<std::string> typeName;
          if (auto it = action.find("NodeTypeName"); it != action.end() && it->is_string()) {
            typeName = it->get<std::string>();
          }
          const TypeInfo* actionType = nullptr;
          // Keeps the "not a registered action type" message further down from being added to the
          // ambiguity already reported.
          bool ambiguous = false;
          if (typeName) {
            const Engine::TypeLookup found = LookUpType(*typeName, actionNode);
            ambiguous = !found.candidates.empty();
            if (ambiguous) {
              Issue(typePath, found.Ambiguity(*typeName) + "; the action is skipped");
            } else if (found.type && found.type->IsA(*actionNode)) {
              actionType = found.type;
              // The entity finds stored actions by their full name.
              if (found.type->FullName() != *typeName) action["NodeTypeName"] = found.type->FullName();
            }
          }
          auto nameIt = action.find("name");
          auto dataIt = action.find("SerializedData");
          const bool named = nameIt != action.end();
          const bool nested = dataIt != action.end() && dataIt->is_object();
          // An action with neither a name nor nested data is in the stored form already and takes
          // no part in the graph step.
          if (!named && !nested) continue;
          authoring = true;
          Node node;
          node.action = true;
          node.entry = &action;
          node.dataPath = actionPath + (isShort ? ".fields" : ".SerializedData");
          if (named) {
            if (nameIt->is_string() && !nameIt->get<std::string>().empty()) {
              node.name = nameIt->get<std::string>();
            } else {
              Issue(actionPath + ".name", "expected a node name (a non-empty string), found " + nameIt->dump());
            }
          }
          if (nested) {
            node.data = &*dataIt;
          } else if (dataIt != action.end() && dataIt->is_string()) {
            try {
              // A named action may still hold its data as JSON text. Each parsed value has its own
              // allocation, so node.data stays valid while the list of them grows.
              parsed.push_back(std::make_unique<Value>(Value::parse(dataIt->get<std::string>())));
              node.data = parsed.back().get();
            } catch (const std::exception&) {
              continue;  // the entity reports stored data that is not JSON
            }
          } else {
            action["SerializedData"] = Value::object();
            node.data = &action["SerializedData"];
          }
          // A node without a usable type is kept all the same: its name stays known, so
          // connections to it are dropped without a second report.
          if (!typeName) {
            Issue(typePath, "expected the action's type name as a string");
          } else if (actionType) {
            node.type = actionType;
          } else if (!ambiguous) {
            std::string message = Quoted(*typeName) + " is not a registered action type";
            const auto hints = registry.Suggest(*typeName);
            if (!hints.empty()) message += "; did you mean " + hints.front() + "?";
            Issue(typePath, message);
          }
          nodes.push_back(std::move(node));
        }
        continue;
      }
      if (!type->IsA(*componentNode)) continue;
      auto nameIt = entry.find("name");
      auto fields = entry.find("fields");
      const bool named = nameIt != entry.end();
      const bool connections = fields != entry.end() && HasNameConnections(*fields);
      // Components in the stored form are passed over, and their existing ids stay untouched.
      if (!named && !connections) continue;
      authoring = true;
      Node node;
      node.type = type;
      node.entry = &entry;
      node.dataPath = entryPath + ".fields";
      if (named) {
        if (nameIt->is_string() && !nameIt->get<std::string>().empty()) {
          node.name = nameIt->get<std::string>();
        } else {
          Issue(entryPath + ".name", "expected a node name (a non-empty string), found " + nameIt->dump());
        }
      }
      if (fields == entry.end() || !fields->is_object()) entry["fields"] = Value::object();
      node.data = &entry["fields"];
      nodes.push_back(std::move(node));
    }
    if (!authoring) return;

    // Identities: every node of the form gets one, and so does each of its ports.
    std::map<std::string, std::size_t> byName;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      Node& node = nodes[n];
      if (!node.name.empty()) {
        // Such a name never enters the map, because Resolve splits at the first dot: "a.b.In"
        // would be read as port "b.In" of node "a".
        if (node.name.find('.') != std::string::npos) {
          // The data path is one segment longer than the entry's, so cutting at the last dot turns
          // "$.root.components[2].fields" into "$.root.components[2]" before ".name" is added.
          Issue(node.dataPath.substr(0, node.dataPath.rfind('.')) + ".name",
                "the node name " + Quoted(node.name) + " has a '.', which connections use to part node and port");
        } else if (!byName.emplace(node.name, n).second) {
          Issue(node.dataPath.substr(0, node.dataPath.rfind('.')) + ".name",
                "the node name " + Quoted(node.name) + " is used twice on this object; connections name the first");
        }
      }
      Value& data = *node.data;
      // An id that is already there is kept, so connections written as id pairs still lead to this
      // node.
      if (auto id = data.find("_nodeID"); id != data.end() && id->is_string() && !id->get<std::string>().empty()) {
        node.id = id->get<std::string>();
      } else {
        node.id = Engine::Guid::NewText();
        data["_nodeID"] = node.id;
      }
      if (!node.type) continue;
      for (const FieldInfo* field : node.type->Fields()) {
        if (!IsPortField(*field)) continue;
        // Indexing adds the port when the author left it out, so every port of the type ends up
        // with an id and can be named by other nodes.
        Value& port = data[field->name];
        // The short spelling of an output port, a bare list, is wrapped into the object form. The
        // field is remembered so that later messages can use the path without "Connections".
        if (port.is_array() && !IsInputPort(*field)) {
          node.listPorts.insert(field->name);
          Value connections = std::move(port);
          port = Value::object();
          port["Connections"] = std::move(connections);
        }
        if (!port.is_object()) {
          if (!port.is_null()) {
            Issue(node.dataPath + "." + field->name,
                  "expected a port: an object, or for an output port a list of \"Node.Port\" connections; found " +
                      port.dump());
          }
          port = Value::object();
        }
        // The members go first, in the stored order, whatever the author wrote.
        Value rebuilt = Value::object();
        // The parent id is taken from the node whatever the author wrote, while a non-empty port
        // id is kept. The copy loop below skips both so the old values cannot overwrite these.
        rebuilt["_parentID"] = node.id;
        auto portId = port.find("_portID");
        rebuilt["_portID"] = portId != port.end() && portId->is_string() && !portId->get<std::string>().empty()
                                 ? portId->get<std::string>()
                                 : Engine::Guid::NewText();
        for (auto& [key, value] : port.items()) {
          if (key != "_parentID" && key != "_portID") rebuilt[key] = value;
        }
        port = std::move(rebuilt);
        // Outputs are recorded along with inputs, so that Resolve can tell a connection to an
        // output port from one to a port that does not exist.
        node.ports[field->name] = Port{port["_portID"].get<std::string>(), IsInputPort(*field)};
        node.portOrder.push_back(field->name);
      }
    }

    std::vector<std::string> names;
    names.reserve(byName.size());
    for (const auto& [name, index] : byName) names.push_back(name);
    for (Node& node : nodes) {
      if (!node.type) continue;
      for (const FieldInfo* field : node.type->Fields()) {
        if (!IsPortField(*field) || IsInputPort(*field)) continue;
        Value& port = (*node.data)[field->name];
        auto list = port.find("Connections");
        if (list == port.end()) continue;
        // For a bare list this gives "….fields.OnDone", for a port object
        // "….fields.OnDone.Connections", matching what the author wrote.
        const std::string listPath =
            node.dataPath + "." + field->name + (node.listPorts.count(field->name) ? "" : ".Connections");
        if (!list->is_array()) continue;  // the loader reports it
        // Built anew so that dropped connections leave no holes. Entries that are not text, such
        // as stored id pairs, pass through in their place: a good text, a pair and a bad text end
        // as two entries.
        Value resolved = Value::array();
        for (std::size_t c = 0; c < list->size(); ++c) {
          Value& entry = (*list)[c];
          if (!entry.is_string()) {
            resolved.push_back(std::move(entry));
            continue;
          }
          if (auto target =
                  Resolve(entry.get<std::string>(), nodes, byName, names, listPath + "[" + std::to_string(c) + "]")) {
            resolved.push_back(std::move(*target));
          }
        }
        *list = std::move(resolved);
      }
    }

    // Members of an ordered object move when one before them goes: the data is written
    // out before the name is taken away.
    for (Node& node : nodes) {
      // Stored action data is text, so nested data is turned into it here. Data parsed from text
      // also needs this step, because it lives outside the document and its new ids would
      // otherwise be lost.
      if (node.action) {
        std::string text = node.data->dump();
        (*node.entry)["SerializedData"] = std::move(text);
      }
      // Names serve only to resolve connections, so the stored form is left without them.
      node.entry->erase("name");
    }
  }

  // Turns the text of one connection into the id pair of an input port, or returns nothing so that
  // the caller drops it.
  std::optional<Value> Resolve(const std::string& text, const std::vector<Node>& nodes,
                               const std::map<std::string, std::size_t>& byName, const std::vector<std::string>& names,
                               const std::string& path) {
    const auto dot = text.find('.');
    // Both halves must be non-empty: "Door.Open" gives node "Door" and port "Open", while "Door",
    // ".Open" and "Door." are refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
      Issue(path, Quoted(text) + " is not a connection: write \"NodeName.PortName\"; the connection is dropped");
      return std::nullopt;
    }
    const std::string nodeName = text.substr(0, dot);
    const std::string portName = text.substr(dot + 1);
    auto it = byName.find(nodeName);
    if (it == byName.end()) {
      std::string message = Quoted(text) + " names no node " + Quoted(nodeName) + " on this object";
      const auto hints = ClosestNames(nodeName, names);
      message += hints.empty() ? "; its named nodes: " + Joined(names) : "; did you mean " + hints.front() + "?";
      Issue(path, message + "; the connection is dropped");
      return std::nullopt;
    }
    const Node& target = nodes[it->second];
    // A node of an unknown type is reported where its type is named, and is not loaded.
    if (!target.type) return std::nullopt;
    auto port = target.ports.find(portName);
    // An unknown port and an output port both end here, and the message is replaced for the second
    // case. Suggestions come from the input ports alone, since only those can be the target.
    if (port == target.ports.end() || !port->second.input) {
      std::vector<std::string> inputs;
      for (const auto& name : target.portOrder) {
        if (target.ports.at(name).input) inputs.push_back(name);
      }
      const std::string typeName = target.type ? target.type->FullName() : std::string("an unknown type");
      std::string message =
          Quoted(text) + ": node " + Quoted(nodeName) + " (" + typeName + ") has no input port " + Quoted(portName);
      if (port != target.ports.end())
        message = Quoted(text) + ": " + Quoted(portName) + " of node " + Quoted(nodeName) + " is an output port";
      const auto hints = ClosestNames(portName, inputs);
      message += hints.empty() ? "; its input ports: " + Joined(inputs) : "; did you mean " + hints.front() + "?";
      Issue(path, message + "; the connection is dropped");
      return std::nullopt;
    }
    Value out = Value::object();
    out["_parentID"] = target.id;
    out["_portID"] = port->second.id;
    return out;
  }

  std::string_view _file;
  std::vector<LoadIssue>& _issues;
  SourceMap& _sources;
};

}  // namespace

// Converts one object with its children; `path` is the start of every path reported or mapped, so
// it must name the object's place in its document.
void AuthoringForm::ConvertObject(Value& object, std::string_view file, const std::string& path,
                                  std::vector<LoadIssue>& issues, SourceMap& sources) {
  Converter(file, issues, sources).Object(object, path, 0);
}

// Handles the list under "objects" and the single object under "root", whichever are present, and
// leaves the rest of the document alone.
void AuthoringForm::Convert(Value& document, std::string_view file, std::vector<LoadIssue>& issues,
                            SourceMap& sources) {
  if (!document.is_object()) return;
  if (auto objects = document.find("objects"); objects != document.end() && objects->is_array()) {
    for (std::size_t i = 0; i < objects->size(); ++i) {
      ConvertObject((*objects)[i], file, "$.objects[" + std::to_string(i) + "]", issues, sources);
    }
  }
  if (auto root = document.find("root"); root != document.end()) ConvertObject(*root, file, "$.root", issues, sources);
}

// For callers that want the issues only; the source map is dropped on return.
void AuthoringForm::Convert(Value& document, std::string_view file, std::vector<LoadIssue>& issues) {
  SourceMap sources;
  Convert(document, file, issues, sources);
}

void AuthoringForm::Install() {
  // The hook calls the overload that takes the source map, so the mappings reach the map handed to
  // the hook instead of a temporary one.
  Engine::SceneFile::SetDocumentHook(std::string(HookName),
                                     [](Value& document, std::string_view file, std::vector<LoadIssue>& issues,
                                        SourceMap& sources) { Convert(document, file, issues, sources); });
}

}  // namespace Vorn::Core::Persistence
