#include "core/persistence/AuthoringForm.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/base/Ports.h"
#include "engine/Guid.h"
#include "engine/reflection/Registry.h"
#include "engine/scene/SceneFile.h"

namespace Vorn::Core::Persistence {

using Engine::LoadIssue;
using Engine::Json::Value;
using Engine::Reflection::FieldInfo;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;

namespace {

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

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

struct Node {
  std::string name;
  const TypeInfo* type = nullptr;
  Value* data = nullptr;  // the fields object of a component, the parsed data of an action
  std::string dataPath;
  Value* entry = nullptr;
  bool action = false;
  std::string id;
  std::map<std::string, Port> ports;
  std::vector<std::string> portOrder;
};

class Converter {
 public:
  Converter(std::string_view file, std::vector<LoadIssue>& issues) : _file(file), _issues(issues) {}

  void Object(Value& object, const std::string& path, std::size_t depth) {
    if (!object.is_object() || depth > 256) return;
    auto components = object.find("components");
    if (components != object.end() && components->is_array()) Graph(*components, path + ".components");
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

  static bool IsPortField(const FieldInfo& field) { return Base::CoreNodeExtensions::IsPortField(field); }
  static bool IsInputPort(const FieldInfo& field) { return field.type->target == typeid(Base::InputCorePort); }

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

  void Graph(Value& components, const std::string& path) {
    const Registry& registry = Registry::Global();
    const TypeInfo* componentNode = registry.Find<Base::CoreComponent>();
    const TypeInfo* actionNode = registry.Find<Base::CoreAction>();
    const TypeInfo* entityType = registry.Find<Base::CoreEntity>();
    if (!componentNode || !actionNode || !entityType) return;

    std::vector<Node> nodes;
    // Parsed action data lives here while the object is converted.
    std::vector<std::unique_ptr<Value>> parsed;
    bool authoring = false;
    for (std::size_t k = 0; k < components.size(); ++k) {
      Value& entry = components[k];
      if (!entry.is_object()) continue;
      const std::string entryPath = path + "[" + std::to_string(k) + "]";
      auto typeIt = entry.find("type");
      if (typeIt == entry.end() || !typeIt->is_string()) continue;
      const TypeInfo* type = registry.Find(typeIt->get<std::string>());
      if (!type) continue;  // the loader reports it, with a suggestion
      if (type == entityType) {
        auto fields = entry.find("fields");
        if (fields == entry.end() || !fields->is_object()) continue;
        auto actions = fields->find("_serializedActions");
        if (actions == fields->end() || !actions->is_array()) continue;
        for (std::size_t i = 0; i < actions->size(); ++i) {
          Value& action = (*actions)[i];
          const std::string actionPath = entryPath + ".fields._serializedActions[" + std::to_string(i) + "]";
          if (!action.is_object()) continue;
          auto nameIt = action.find("name");
          auto dataIt = action.find("SerializedData");
          const bool named = nameIt != action.end();
          const bool nested = dataIt != action.end() && dataIt->is_object();
          if (!named && !nested) continue;
          authoring = true;
          Node node;
          node.action = true;
          node.entry = &action;
          node.dataPath = actionPath + ".SerializedData";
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
              parsed.push_back(std::make_unique<Value>(Value::parse(dataIt->get<std::string>())));
              node.data = parsed.back().get();
            } catch (const std::exception&) {
              continue;  // the entity reports stored data that is not JSON
            }
          } else {
            action["SerializedData"] = Value::object();
            node.data = &action["SerializedData"];
          }
          auto typeName = action.find("NodeTypeName");
          if (typeName == action.end() || !typeName->is_string()) {
            Issue(actionPath + ".NodeTypeName", "expected the action's full type name as a string");
          } else if (const TypeInfo* t = registry.Find(typeName->get<std::string>()); t && t->IsA(*actionNode)) {
            node.type = t;
          } else {
            std::string message = Quoted(typeName->get<std::string>()) + " is not a registered action type";
            const auto hints = registry.Suggest(typeName->get<std::string>());
            if (!hints.empty()) message += "; did you mean " + hints.front() + "?";
            Issue(actionPath + ".NodeTypeName", message);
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
        if (node.name.find('.') != std::string::npos) {
          Issue(node.dataPath.substr(0, node.dataPath.rfind('.')) + ".name",
                "the node name " + Quoted(node.name) + " has a '.', which connections use to part node and port");
        } else if (!byName.emplace(node.name, n).second) {
          Issue(node.dataPath.substr(0, node.dataPath.rfind('.')) + ".name",
                "the node name " + Quoted(node.name) + " is used twice on this object; connections name the first");
        }
      }
      Value& data = *node.data;
      if (auto id = data.find("_nodeID"); id != data.end() && id->is_string() && !id->get<std::string>().empty()) {
        node.id = id->get<std::string>();
      } else {
        node.id = Engine::Guid::NewText();
        data["_nodeID"] = node.id;
      }
      if (!node.type) continue;
      for (const FieldInfo* field : node.type->Fields()) {
        if (!IsPortField(*field)) continue;
        Value& port = data[field->name];
        if (port.is_array() && !IsInputPort(*field)) {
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
        rebuilt["_parentID"] = node.id;
        auto portId = port.find("_portID");
        rebuilt["_portID"] = portId != port.end() && portId->is_string() && !portId->get<std::string>().empty()
                                 ? portId->get<std::string>()
                                 : Engine::Guid::NewText();
        for (auto& [key, value] : port.items()) {
          if (key != "_parentID" && key != "_portID") rebuilt[key] = value;
        }
        port = std::move(rebuilt);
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
        const std::string listPath = node.dataPath + "." + field->name + ".Connections";
        if (!list->is_array()) continue;  // the loader reports it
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
      if (node.action) {
        std::string text = node.data->dump();
        (*node.entry)["SerializedData"] = std::move(text);
      }
      node.entry->erase("name");
    }
  }

  std::optional<Value> Resolve(const std::string& text, const std::vector<Node>& nodes,
                               const std::map<std::string, std::size_t>& byName, const std::vector<std::string>& names,
                               const std::string& path) {
    const auto dot = text.find('.');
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
};

}  // namespace

std::vector<std::string> ClosestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t max) {
  std::vector<std::pair<std::size_t, std::string>> scored;
  const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
  for (const auto& c : candidates) {
    const std::size_t d = EditDistance(name, c);
    if (d <= limit) scored.emplace_back(d, c);
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < scored.size() && i < max; ++i) out.push_back(scored[i].second);
  return out;
}

void AuthoringForm::ConvertObject(Value& object, std::string_view file, const std::string& path,
                                  std::vector<LoadIssue>& issues) {
  Converter(file, issues).Object(object, path, 0);
}

void AuthoringForm::Convert(Value& document, std::string_view file, std::vector<LoadIssue>& issues) {
  if (!document.is_object()) return;
  if (auto objects = document.find("objects"); objects != document.end() && objects->is_array()) {
    for (std::size_t i = 0; i < objects->size(); ++i) {
      ConvertObject((*objects)[i], file, "$.objects[" + std::to_string(i) + "]", issues);
    }
  }
  if (auto root = document.find("root"); root != document.end()) ConvertObject(*root, file, "$.root", issues);
}

void AuthoringForm::Install() {
  Engine::SceneFile::SetDocumentHook(std::string(HookName), &AuthoringForm::Convert);
}

}  // namespace Vorn::Core::Persistence
