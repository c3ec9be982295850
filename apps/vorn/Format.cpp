/*
 * Turns a content file's JSON into one canonical text, then compares the file with it or replaces
 * the file. Canonical parses the text and sends the scene objects through SceneObject, which
 * recurses into children and hands transforms, components and actions to their own helpers; Print
 * then lays out the finished tree. Type lookups depend on the shared registry, so RegisterTypes
 * has to run before the tree is touched. ShortActions and DirectInterfaces edit a JSON value in
 * place, while the other rewriting helpers return a new one. Unknown types and unexpected shapes
 * are mostly kept as written.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "Tool.h"
#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/CoreEntity.h"
#include "engine/json/Json.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Expansion.h"
#include "engine/scene/TypeNames.h"

namespace Vorn::Tool {

using Engine::Json::Value;
using Engine::Reflection::FieldInfo;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;

namespace {

// `object` with the members named in `order` first, in that order, and the rest after in
// the order they were written.
Value Ordered(const Value& object, const std::vector<std::string>& order) {
  // A value that is no object passes through unchanged, so callers may hand over whatever the file
  // holds and test the result afterwards.
  if (!object.is_object()) return object;
  Value out = Value::object();
  for (const auto& key : order) {
    // A listed key that the object lacks is skipped, not added as null: order a, b, c over {c, x,
    // a} gives {a, c, x}.
    if (auto it = object.find(key); it != object.end()) out[key] = *it;
  }
  for (const auto& [key, value] : object.items()) {
    if (!out.contains(key)) out[key] = value;
  }
  return out;
}

std::vector<std::string> FieldOrder(const TypeInfo* type) {
  std::vector<std::string> order;
  // With no type the order is empty, which makes Ordered keep the members as they were written.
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
    // Either member marks a port; an object with "_parentID" alone is left in its written order.
    if (value.is_object() && (value.contains("_portID") || value.contains("Connections"))) {
      value = Ordered(value, PortOrder);
    }
  }
  return out;
}

const TypeInfo* ComponentKind() {
  // Asked of the registry at each call, because a namespace-level constant would be initialised
  // before Canonical has called RegisterTypes.
  return Registry::Global().Find<Engine::Component>();
}

const TypeInfo* ActionKind() {
  return Registry::Global().Find<Core::Base::CoreAction>();
}

const TypeInfo* TypeNamed(const Value& name, const TypeInfo* kind) {
  // Null stands both for a name that is no string and for a lookup that found no type; callers
  // treat the two alike.
  return name.is_string() ? Engine::LookUpType(name.get<std::string>(), kind).type : nullptr;
}

// The shortest name that reads back as the same type.
Value ShortName(const Value& name, const TypeInfo* kind) {
  const TypeInfo* type = TypeNamed(name, kind);
  // An unknown name comes back as written, so the entry keeps the only trace of its type.
  return type ? Value(Engine::ShortTypeName(*type, kind)) : name;
}

// A stored action entry as the short form has it, {"type", "name", "fields"}; nothing
// when the entry holds what the short form cannot say.
std::optional<Value> ShortAction(const Value& entry) {
  if (!entry.is_object()) return std::nullopt;
  for (const auto& [key, value] : entry.items()) {
    // One extra member, such as "id", is enough to refuse the entry, since the short form would
    // drop it.
    if (key != "NodeTypeName" && key != "name" && key != "SerializedData") return std::nullopt;
  }
  auto type = entry.find("NodeTypeName");
  if (type == entry.end() || !type->is_string()) return std::nullopt;
  // Stays an empty object when the entry has no "SerializedData", which counts as an action
  // without fields.
  Value data = Value::object();
  if (auto it = entry.find("SerializedData"); it != entry.end()) {
    // The data may be JSON text or already nested. Both must end up as an object; text that does
    // not parse, or that parses to a list or number, refuses the entry.
    if (it->is_string()) {
      try {
        data = Value::parse(it->get<std::string>());
      } catch (const std::exception&) {
        return std::nullopt;
      }
    } else {
      data = *it;
    }
    if (!data.is_object()) return std::nullopt;
  }
  Value out = Value::object();
  out["type"] = ShortName(*type, ActionKind());
  if (auto name = entry.find("name"); name != entry.end()) out["name"] = *name;
  const TypeInfo* known = TypeNamed(*type, ActionKind());
  data = NodeData(data, known);
  // Empty data leaves "fields" out, so a stored "{}" yields just the type and the name, if there
  // is one.
  if (!data.empty()) out["fields"] = std::move(data);
  return out;
}

// Runs on actions written in the short form and also on those ShortActions has just converted,
// because SceneObject passes the merged list through here. Converted entries are already in order
// and come out the same.
Value ShortActionEntry(const Value& entry) {
  Value out = Ordered(entry, {"type", "name", "fields"});
  if (!out.is_object()) return out;
  const TypeInfo* type = nullptr;
  if (auto it = out.find("type"); it != out.end()) {
    type = TypeNamed(*it, ActionKind());
    *it = ShortName(*it, ActionKind());
  }
  if (auto fields = out.find("fields"); fields != out.end() && fields->is_object()) *fields = NodeData(*fields, type);
  return out;
}

bool IsReference(const Value& v) {
  // The size test matters: an object with "ref" and a second member is not taken for a plain
  // reference and stays in the table.
  return v.is_object() && v.size() == 1 && (v.contains("ref") || v.contains("asset") || v.contains("template"));
}

// Interface fields held in the component's table of stored objects are written under
// their own name; empty tables go.
void DirectInterfaces(Value& fields, const TypeInfo* type) {
  const TypeInfo* node = Registry::Global().Find<Core::Base::CoreComponent>();
  // For an unknown type, or one not derived from CoreComponent, both tables stay, even empty ones.
  if (!type || !node || !type->IsA(*node)) return;
  // A copy of the table: writing members of `fields` moves the table.
  const Value table = fields.value("_serializedObjects", Value());
  // Keys and values are paired by index, so a table of another shape, or with lists of unequal
  // length, is not taken apart.
  if (table.is_object() && table.size() == 2 && table.contains("keys") && table.contains("values")) {
    const Value& keys = table["keys"];
    const Value& values = table["values"];
    if (keys.is_array() && values.is_array() && keys.size() == values.size()) {
      Value keptKeys = Value::array();
      Value keptValues = Value::array();
      for (std::size_t i = 0; i < keys.size(); ++i) {
        const Value& key = keys[i];
        const Value& value = values[i];
        const FieldInfo* field = key.is_string() ? type->FindField(key.get<std::string>()) : nullptr;
        const bool direct = field && Core::Base::CoreComponent::IsInterfaceField(*field) && IsReference(value);
        auto written = direct ? fields.find(key.get<std::string>()) : fields.end();
        // A pair moves out when the field is not written yet or already holds the same value. On a
        // conflict the pair stays in the table, so neither value is lost. The same goes for a
        // repeated key: with keys a, a and two different references, the first becomes the field
        // and the second is kept.
        if (direct && (written == fields.end() || *written == value)) {
          fields[key.get<std::string>()] = value;
        } else {
          keptKeys.push_back(key);
          keptValues.push_back(value);
        }
      }
      // Looked up afresh, because the members added in the loop may have moved the table inside
      // `fields`.
      Value& rewritten = fields["_serializedObjects"];
      rewritten["keys"] = std::move(keptKeys);
      rewritten["values"] = std::move(keptValues);
    }
  }
  for (const char* name : {"_serializedObjects", "_serializedStrings"}) {
    auto it = fields.find(name);
    if (it == fields.end() || !it->is_object()) continue;
    auto keys = it->find("keys");
    auto values = it->find("values");
    // Only a table that is exactly two empty lists goes; a third member or a leftover pair keeps
    // it.
    if (it->size() == 2 && keys != it->end() && values != it->end() && keys->is_array() && keys->empty() &&
        values->is_array() && values->empty()) {
      fields.erase(name);
    }
  }
}

// A stored action entry the short form cannot hold, kept stored with its data nested.
Value StoredAction(const Value& entry) {
  Value out = Ordered(entry, {"NodeTypeName", "name", "SerializedData"});
  if (!out.is_object()) return out;
  const TypeInfo* type = nullptr;
  if (auto it = out.find("NodeTypeName"); it != out.end()) type = TypeNamed(*it, ActionKind());
  auto data = out.find("SerializedData");
  if (data == out.end()) return out;
  if (data->is_string()) {
    // Escaped text diffs badly; the nested form loads the same.
    try {
      Value parsed = Value::parse(data->get<std::string>());
      // Text that parses to something other than an object stays text, just as text that does not
      // parse does.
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
  if (auto it = out.find("type"); it != out.end()) {
    type = TypeNamed(*it, ComponentKind());
    *it = ShortName(*it, ComponentKind());
  }
  auto fields = out.find("fields");
  if (fields == out.end() || !fields->is_object()) return out;
  // Comes before NodeData because it adds fields at the end, and NodeData then puts them in the
  // type's order.
  DirectInterfaces(*fields, type);
  *fields = NodeData(*fields, type);
  const TypeInfo* entity = Registry::Global().Find<Core::Base::CoreEntity>();
  // Finds the actions still stored here, for example when ShortActions met an entry it could not
  // shorten, or when the object is an instance and skipped that step. The type must be CoreEntity
  // itself, not one derived from it.
  if (auto actions = fields->find("_serializedActions");
      type && type == entity && actions != fields->end() && actions->is_array()) {
    for (auto& action : *actions) action = StoredAction(action);
  }
  // The fields can have become empty just above, when their only content was empty tables.
  if (fields->empty()) out.erase("fields");
  return out;
}

// The rotation the reader makes of a written quaternion: floats, divided by their length.
std::array<float, 4> AsRead(const std::array<double, 4>& written) {
  // Four zeros give a length of 0 and so NaN components, which Rotation catches with its
  // finiteness test.
  std::array<float, 4> q{};
  for (int i = 0; i < 4; ++i) q[i] = static_cast<float>(written[i]);
  const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (float& c : q) c /= length;
  return q;
}

// A quaternion written as the Euler angles that read back to exactly the same rotation,
// with as few decimals as that takes; as it was when none do.
Value Rotation(const Value& rotation) {
  // A rotation already written as {"euler": [...]} has one member and returns here, so formatting
  // a second time leaves it alone.
  if (!rotation.is_object() || rotation.size() != 4) return rotation;
  std::array<double, 4> written{};
  const char* names[] = {"x", "y", "z", "w"};
  for (int i = 0; i < 4; ++i) {
    auto it = rotation.find(names[i]);
    if (it == rotation.end() || !it->is_number()) return rotation;
    written[i] = it->get<double>();
  }
  const std::array<float, 4> wanted = AsRead(written);
  if (!std::all_of(wanted.begin(), wanted.end(), [](float c) { return std::isfinite(c); })) return rotation;
  // The arrays hold x, y, z, w, but this constructor is given w first.
  const Engine::Vec3 e = Engine::Math::ToEuler(Engine::Quat(wanted[3], wanted[0], wanted[1], wanted[2]));
  // Goes from whole degrees to four decimals and stops at the first scale that reads back exactly.
  // An angle of 22.500002 is tried as 23 first and then as 22.5.
  for (const double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
    double angles[3];
    for (int i = 0; i < 3; ++i) {
      double a = std::round(static_cast<double>(e[i]) * scale) / scale;
      // Angles above 180 are written as negative ones: 270 becomes -90, while 180 stays.
      if (a > 180.0) a -= 360.0;
      angles[i] = a == 0.0 ? 0.0 : a;  // no negative zero
    }
    const std::array<float, 4> back = AsRead(Engine::EulerQuaternion(angles[0], angles[1], angles[2]));
    std::array<float, 4> flipped{};
    for (int i = 0; i < 4; ++i) flipped[i] = -back[i];
    // Either sign of a quaternion is the same rotation.
    if (back != wanted && flipped != wanted) continue;
    Value degrees = Value::array();
    for (const double a : angles) {
      // Whole angles are stored as integers so that they print as 90 and not as 90.0.
      if (a == std::round(a)) {
        degrees.push_back(static_cast<std::int64_t>(a));
      } else {
        degrees.push_back(a);
      }
    }
    Value out = Value::object();
    out["euler"] = std::move(degrees);
    return out;
  }
  return rotation;
}

Value Transform(const Value& transform) {
  Value out = Ordered(transform, {"id", "position", "rotation", "scale"});
  if (auto it = out.find("rotation"); it != out.end()) *it = Rotation(*it);
  return out;
}

// An object's entity and its actions: the actions go to the object's "actions" list, and
// the entity's entry goes too when the list says all it said (an entry that is last, has
// no id and nothing but its actions).
void ShortActions(Value& object) {
  auto components = object.find("components");
  if (components == object.end() || !components->is_array()) return;
  const TypeInfo* entityType = Registry::Global().Find<Core::Base::CoreEntity>();
  // Without this return, a component of unknown type would match below, since TypeNamed gives null
  // for it too.
  if (!entityType) return;
  // The list's size stands for "not found"; the first matching component wins.
  std::size_t entity = components->size();
  for (std::size_t k = 0; k < components->size(); ++k) {
    if (TypeNamed((*components)[k].is_object() ? (*components)[k].value("type", Value()) : Value(), ComponentKind()) ==
        entityType) {
      entity = k;
      break;
    }
  }
  if (entity == components->size()) return;
  Value& entry = (*components)[entity];
  Value actions = Value::array();
  if (auto fields = entry.find("fields"); fields != entry.end() && fields->is_object()) {
    if (auto stored = fields->find("_serializedActions"); stored != fields->end()) {
      if (!stored->is_array()) return;
      for (const auto& action : *stored) {
        auto shortForm = ShortAction(action);
        // All or nothing: a single action that cannot be shortened ends the method before `object`
        // has been changed, so the stored list is not split between two places.
        if (!shortForm) return;
        actions.push_back(std::move(*shortForm));
      }
      fields->erase("_serializedActions");
      // Dropping the emptied fields lets the entry pass the test for a plain one below.
      if (fields->empty()) entry.erase("fields");
    }
  }
  if (auto written = object.find("actions"); written != object.end() && written->is_array()) {
    // Stored actions come first: A and B stored with C already written gives A, B, C.
    for (auto& action : *written) actions.push_back(std::move(action));
  }
  bool plain = entity + 1 == components->size() && !entry.contains("id");
  for (const auto& [key, value] : entry.items()) {
    // "enabled": true says no more than leaving it out, but false, a name or remaining fields keep
    // the entry.
    plain = plain && (key == "type" || (key == "enabled" && value == Value(true)));
  }
  if (plain) components->erase(entity);
  if (plain && components->empty()) object.erase("components");
  // A plain entity without actions still leaves an empty "actions" list behind. If written entries
  // were moved out above, `actions` is not empty, so their hollow originals are replaced here.
  if (plain || !actions.empty()) object["actions"] = std::move(actions);
}

Value SceneObject(const Value& object, std::size_t depth = 0) {
  const bool instance = object.is_object() && object.contains("instance");
  Value out =
      instance
          ? Ordered(object, {"id", "instance", "name", "active", "tag", "layer", "transform", "set", "remove",
                             "components", "actions", "children"})
          : Ordered(object, {"id", "name", "active", "tag", "layer", "transform", "components", "actions", "children"});
  // Bounds the recursion: an object nested more than 256 levels deep gets its own members ordered,
  // and what lies below it stays as written.
  if (!out.is_object() || depth > 256) return out;
  if (auto it = out.find("transform"); it != out.end()) *it = Transform(*it);
  // Has to run before the components are handled, while the entity still holds its stored actions.
  // An instance keeps its entity entry as it is.
  if (!instance) ShortActions(out);
  if (auto it = out.find("components"); it != out.end() && it->is_array()) {
    for (auto& c : *it) c = Component(c);
  }
  if (auto it = out.find("actions"); it != out.end() && it->is_array()) {
    for (auto& a : *it) a = ShortActionEntry(a);
  }
  if (auto it = out.find("children"); it != out.end() && it->is_array()) {
    for (auto& c : *it) c = SceneObject(c, depth + 1);
  }
  // The members in their order again: the actions may have come in last.
  return instance
             ? out
             : Ordered(out, {"id", "name", "active", "tag", "layer", "transform", "components", "actions", "children"});
}

// One line, with a space after each comma and colon.
std::string Inline(const Value& v) {
  if (v.is_object()) {
    if (v.empty()) return "{}";
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : v.items()) {
      if (!first) out += ", ";
      // Dumping the key as a JSON value gives it quotes and the needed escapes.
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

// `used` is the width already taken after the indent by the member's name. At indent 4, "position"
// with its quotes, colon and space takes 12, which leaves 84 for the value.
void Print(const Value& v, std::size_t indent, std::size_t used, std::string& out) {
  const std::string line = Inline(v);
  // Scalars are written whole however long they are, since they cannot be broken. Widths count
  // bytes, and a comma that follows is not included.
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
    Print(v[i], indent + 2, 0, out);
  }
  out += "\n";
  out.append(indent, ' ');
  out += "]";
}

}  // namespace

std::string Canonical(std::string_view text, std::string_view file) {
  RegisterTypes();
  Value document;
  try {
    document = Engine::Json::Parse(text, {}, file);
  } catch (const Engine::Json::JsonError& e) {
    // Parse errors become a LoadError at "$", the whole document, so Format reports them in the
    // same way as its other load errors.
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
    // This type is looked up by its name exactly as written and is not shortened, unlike component
    // and action types.
    if (auto t = out.find("type"); t != out.end() && t->is_string())
      type = Registry::Global().Find(t->get<std::string>());
    *it = Ordered(*it, FieldOrder(type));
  }
  std::string printed;
  Print(out, 0, 0, printed);
  printed += "\n";
  return printed;
}

int Format(const std::vector<std::string>& files, bool checkOnly, std::ostream& out) {
  // Once set to 1 it stays so; a file that fails does not keep the later ones from being handled.
  int status = 0;
  for (const auto& file : files) {
    // Binary mode keeps line endings as they are on disk, so a file with CRLF endings differs from
    // the canonical text.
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
    // Compares bytes, so a difference in spacing or a missing final newline counts too.
    if (canonical == text) continue;
    if (checkOnly) {
      out << file << ":$: not in the canonical form (vorn fmt rewrites it)\n";
      status = 1;
      continue;
    }
    // Written beside and renamed over, so an interrupted write never leaves half a file.
    const std::string temporary = file + ".fmt-tmp";
    {
      // The end of this block closes the stream and flushes the text before the rename puts the
      // file in place.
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
      // The message is read before the removal, which reuses `ec` and would overwrite it.
      out << file << ":$: cannot be replaced: " << ec.message() << "\n";
      std::filesystem::remove(temporary, ec);
      status = 1;
      continue;
    }
    // A rewrite does not count as a failure, so the status is left as it was.
    out << "formatted " << file << "\n";
  }
  return status;
}

}  // namespace Vorn::Tool
