/*
 * Rewrites content files into one canonical JSON text, so that files with the same data differ as
 * little as possible. Canonical parses the text, reorders the members from the document down
 * through objects, components and actions to ports, and prints the result with its own line
 * breaking. The order of a node's fields comes from the type registry, which is why the types are
 * registered first. Format compares that text with the file and either reports the difference or
 * replaces the file.
 */
#include <fstream>
#include <ostream>
#include <sstream>

#include "Tool.h"
#include "core/base/CoreEntity.h"
#include "engine/json/Json.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Tool {

using Engine::Json::Value;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;

namespace {

// `object` with the members named in `order` first, in that order, and the rest after in
// the order they were written.
Value Ordered(const Value& object, const std::vector<std::string>& order) {
  // Values that are not objects pass through unchanged, so callers need not test the shape first.
  // Keys missing from the object are not added: with the order id, type, fields, an object written
  // as fields, note, id becomes id, fields, note. This relies on Value keeping insertion order.
  if (!object.is_object()) return object;
  Value out = Value::object();
  for (const auto& key : order) {
    if (auto it = object.find(key); it != object.end()) out[key] = *it;
  }
  for (const auto& [key, value] : object.items()) {
    if (!out.contains(key)) out[key] = value;
  }
  return out;
}

// An unknown type gives an empty order, and with it Ordered leaves the members as they were
// written.
std::vector<std::string> FieldOrder(const TypeInfo* type) {
  std::vector<std::string> order;
  if (!type) return order;
  for (const auto* field : type->Fields()) order.push_back(field->name);
  return order;
}

const std::vector<std::string> PortOrder{"_parentID", "_portID", "Connections"};

// Node data: fields in the type's order; ports with their identities first.
Value NodeData(const Value& data, const TypeInfo* type) {
  Value out = Ordered(data, FieldOrder(type));
  if (!out.is_object()) return out;
  for (auto& [key, value] : out.items()) {
    // Ports are recognised by their members and not by the field's type, so they are put in order
    // even when the node's type is unknown.
    if (value.is_object() && (value.contains("_portID") || value.contains("Connections"))) {
      value = Ordered(value, PortOrder);
    }
  }
  return out;
}

// Orders one stored action. Its data may be a nested object or a string holding JSON; the string
// is unpacked first so that both end in the same form.
Value Action(const Value& entry) {
  Value out = Ordered(entry, {"NodeTypeName", "name", "SerializedData"});
  if (!out.is_object()) return out;
  const TypeInfo* type = nullptr;
  if (auto it = out.find("NodeTypeName"); it != out.end() && it->is_string()) {
    type = Registry::Global().Find(it->get<std::string>());
  }
  auto data = out.find("SerializedData");
  if (data == out.end()) return out;
  if (data->is_string()) {
    // Escaped text diffs badly; the nested form loads the same.
    try {
      Value parsed = Value::parse(data->get<std::string>());
      // Only an object replaces the string. Other JSON, or text that does not parse, stays as
      // written.
      if (parsed.is_object()) *data = std::move(parsed);
    } catch (const std::exception&) {
      return out;
    }
  }
  if (data->is_object()) *data = NodeData(*data, type);
  return out;
}

Value Component(const Value& entry) {
  Value out = Ordered(entry, {"id", "type", "name", "enabled", "fields"});
  if (!out.is_object()) return out;
  const TypeInfo* type = nullptr;
  if (auto it = out.find("type"); it != out.end() && it->is_string()) {
    type = Registry::Global().Find(it->get<std::string>());
  }
  auto fields = out.find("fields");
  if (fields == out.end() || !fields->is_object()) return out;
  *fields = NodeData(*fields, type);
  const TypeInfo* entity = Registry::Global().Find<Core::Base::CoreEntity>();
  // Stored actions are reordered only for CoreEntity itself; the pointers are compared, so a
  // derived type does not match.
  if (type && entity && type == entity) {
    if (auto actions = fields->find("_serializedActions"); actions != fields->end() && actions->is_array()) {
      for (auto& action : *actions) action = Action(action);
    }
  }
  return out;
}

Value SceneObject(const Value& object, std::size_t depth = 0) {
  Value out = Ordered(object, {"id", "name", "active", "tag", "layer", "transform", "components", "children"});
  // Bounds the recursion. The outermost object has depth 0; from depth 257 on, an object still
  // gets its own members ordered, but its transform, components and children stay as written.
  if (!out.is_object() || depth > 256) return out;
  if (auto it = out.find("transform"); it != out.end()) *it = Ordered(*it, {"id", "position", "rotation", "scale"});
  if (auto it = out.find("components"); it != out.end() && it->is_array()) {
    for (auto& c : *it) c = Component(c);
  }
  if (auto it = out.find("children"); it != out.end() && it->is_array()) {
    for (auto& c : *it) c = SceneObject(c, depth + 1);
  }
  return out;
}

// One line, with a space after each comma and colon.
std::string Inline(const Value& v) {
  if (v.is_object()) {
    if (v.empty()) return "{}";
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : v.items()) {
      if (!first) out += ", ";
      // Dumping the key as a Value adds the quotes and escapes characters that need it.
      out += Value(key).dump() + ": " + Inline(value);
      first = false;
    }
    return out + "}";
  }
  if (v.is_array()) {
    if (v.empty()) return "[]";
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      out += Inline(v[i]);
    }
    return out + "]";
  }
  return v.dump();
}

// Two-space indentation; an object or array that fits the line width stays on one line,
// so vectors, references and short connection lists read at a glance.
constexpr std::size_t LineWidth = 100;

// The caller has already written the indentation and the member name; used is the length of that
// name. With indent 4 and the name "id": taking 6 characters including its space, a value of 90
// characters gives 100 and stays on the line, while 91 breaks it. A comma that follows is not
// counted, and scalars are never broken.
void Print(const Value& v, std::size_t indent, std::size_t used, std::string& out) {
  const std::string line = Inline(v);
  if ((!v.is_object() && !v.is_array()) || indent + used + line.size() <= LineWidth) {
    out += line;
    return;
  }
  const std::string inner(indent + 2, ' ');
  if (v.is_object()) {
    out += "{\n";
    bool first = true;
    for (const auto& [key, value] : v.items()) {
      if (!first) out += ",\n";
      first = false;
      const std::string name = Value(key).dump() + ": ";
      out += inner + name;
      Print(value, indent + 2, name.size(), out);
    }
    out += "\n";
    out.append(indent, ' ');
    out += "}";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ",\n";
    out += inner;
    // Array elements have no name in front of them, so used is 0.
    Print(v[i], indent + 2, 0, out);
  }
  out += "\n";
  out.append(indent, ' ');
  out += "]";
}

}  // namespace

// Throws LoadError for text that does not parse or is not a JSON object. Members it does not know
// are kept, after the known ones.
std::string Canonical(std::string_view text, std::string_view file) {
  RegisterTypes();
  Value document;
  try {
    document = Engine::Json::Parse(text, {}, file);
  } catch (const Engine::Json::JsonError& e) {
    // Turned into a LoadError so that Format handles both kinds of bad input in one place and can
    // print the file and path.
    throw Engine::LoadError({std::string(file), "$", e.what()});
  }
  if (!document.is_object()) throw Engine::LoadError({std::string(file), "$", "expected a JSON object"});
  Value out = Ordered(document, {"format", "version", "name", "type", "objects", "root", "fields"});
  if (auto it = out.find("objects"); it != out.end() && it->is_array()) {
    for (auto& o : *it) o = SceneObject(o);
  }
  if (auto it = out.find("root"); it != out.end()) *it = SceneObject(*it);
  if (auto it = out.find("fields"); it != out.end() && it->is_object()) {
    const TypeInfo* type = nullptr;
    if (auto t = out.find("type"); t != out.end() && t->is_string())
      type = Registry::Global().Find(t->get<std::string>());
    *it = Ordered(*it, FieldOrder(type));
  }
  std::string printed;
  Print(out, 0, 0, printed);
  printed += "\n";
  return printed;
}

// Returns 1 if a file could not be processed or, with checkOnly, is not canonical. A successful
// rewrite leaves the status at 0, and a failure does not keep the later files from being handled.
int Format(const std::vector<std::string>& files, bool checkOnly, std::ostream& out) {
  int status = 0;
  for (const auto& file : files) {
    // Binary mode keeps the bytes as they are, so the comparison below also notices Windows line
    // endings, which the canonical form does not use.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      out << file << ":$: cannot be opened\n";
      status = 1;
      continue;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::string canonical;
    try {
      canonical = Canonical(text, file);
    } catch (const Engine::LoadError& e) {
      out << e.Issue().file << ":" << e.Issue().path << ": " << e.Issue().message << "\n";
      status = 1;
      continue;
    }
    if (canonical == text) continue;
    if (checkOnly) {
      out << file << ":$: not in the canonical form (vorn fmt rewrites it)\n";
      status = 1;
      continue;
    }
    // Written beside and renamed over, so an interrupted write never leaves half a file.
    const std::string temporary = file + ".fmt-tmp";
    {
      // The inner block destroys the stream, which flushes and closes it, before the file is
      // renamed.
      std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
      o << canonical;
      if (!o) {
        out << file << ":$: cannot be written\n";
        status = 1;
        continue;
      }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
      out << file << ":$: cannot be replaced: " << ec.message() << "\n";
      // remove overwrites ec, so the message has to be printed before this.
      std::filesystem::remove(temporary, ec);
      status = 1;
      continue;
    }
    out << "formatted " << file << "\n";
  }
  return status;
}

}  // namespace Vorn::Tool
