/*
 * Replaces instance entries of a scene document, in place, with copies of their templates that
 * carry the entries' own changes. Expander::Run first finds the highest authored id, then List,
 * Object and Instance expand entries recursively, and at last Finish rewrites Euler rotations,
 * type names and id-path references. Finish has to wait for the whole expansion, because a
 * reference may name an id inside an instance placed later. Overrides are located by ParsePath and
 * PathWalk. The id counter, the map of id paths and the source map are shared by these steps; a
 * problem goes to the issue list and the rest carries on.
 */
#include "engine/scene/Expansion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"
#include "engine/scene/Suggestions.h"
#include "engine/scene/TypeNames.h"

namespace Vorn::Engine {

using Json::Value;
using Reflection::FieldInfo;
using Reflection::Registry;
using Reflection::TypeInfo;
using Reflection::ValueKind;
using Reflection::ValueType;

namespace {

using IdPath = std::vector<std::int64_t>;

// The members an entry with "instance" may have. Instance reports any other key and ignores it, so
// a new member has to be added here as well as handled there.
const std::vector<std::string> InstanceMembers{"id",        "instance", "name",   "active",     "tag",     "layer",
                                               "transform", "set",      "remove", "components", "actions", "children"};
// Used for the hint when an override path names an unknown member. "id" is not among them:
// PathWalk refuses it, and ids are set by Renumber.
const std::vector<std::string> ObjectMembers{"name",      "active",     "tag",     "layer",
                                             "transform", "components", "actions", "children"};
// Members an instance entry sets by writing them directly; Overrides copies them over the
// template's values.
const std::vector<std::string> RootMembers{"name", "active", "tag", "layer"};
const std::vector<std::string> TransformMembers{"position", "rotation", "scale"};

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

std::string At(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// A member as a JSON path writes it: .name, or ["key"] when the key is not a plain name.
std::string MemberPath(const std::string& path, std::string_view key) {
  // The cast matters: isalnum is undefined for a negative char, which a byte of a UTF-8 key can
  // be.
  const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
  // dump() adds the quotes and escapes, so the key a.b under $.set becomes $.set["a.b"].
  return plain ? path + "." + std::string(key) : path + "[" + Value(std::string(key)).dump() + "]";
}

std::string KindOf(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::object: return "an object";
    case Value::value_t::array: return "a list";
    case Value::value_t::string: return "a string";
    case Value::value_t::boolean: return "a boolean";
    // The JSON library has separate kinds for signed, unsigned and floating numbers; they all end
    // here.
    default: return "a number";
  }
}

bool IsWholeNumber(std::string_view s) {
  // At most nine digits pass, so the std::stoul calls that follow cannot overflow: 999999999 fits
  // in 32 bits. A longer run of digits is treated as a name.
  return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The base type that LookUpType is given for component lists. Action lists pass null in its place.
const TypeInfo* ComponentKind() {
  return Registry::Global().Find<Component>();
}

// --- override paths ------------------------------------------------------------------

// "children[Body].components[MeshRenderer].fields.sharedMaterials[0]" as its steps: a
// member name, or a selector in brackets.
struct Step {
  // True for a selector, whose text is what stood between the brackets; false for a member name.
  bool select = false;
  std::string text;
};

// Splits the text in one pass from left to right. `expectName` is true at the start and after a
// '.', the two places where a member name must follow. "children[Body].name" gives the member
// children, the selector Body and the member name. On failure `problem` is set and `steps` may
// hold the steps read so far.
bool ParsePath(std::string_view text, std::vector<Step>& steps, std::string& problem) {
  std::size_t i = 0;
  bool expectName = true;
  while (i < text.size()) {
    if (text[i] == '[') {
      const std::size_t close = text.find(']', i);
      // Refuses an unclosed bracket, an empty "[]", and a bracket at the start or right after a
      // '.'. The selector runs to the first ']', so it may contain dots but no ']'.
      if (close == std::string_view::npos || close == i + 1 || expectName) {
        problem = "a selector is written [index] or [Name] after a member";
        return false;
      }
      steps.push_back({true, std::string(text.substr(i + 1, close - i - 1))});
      i = close + 1;
      if (i < text.size() && text[i] != '.' && text[i] != '[') {
        problem = "expected '.' or '[' after ']'";
        return false;
      }
      continue;
    }
    if (text[i] == '.') {
      // Catches a leading '.', two in a row, and one at the very end.
      if (expectName || i + 1 == text.size()) {
        problem = "an empty member name";
        return false;
      }
      expectName = true;
      ++i;
      continue;
    }
    const std::size_t end = text.find_first_of(".[", i);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    if (!expectName) {
      problem = "expected '.' between members";
      return false;
    }
    steps.push_back({false, std::string(text.substr(i, stop - i))});
    expectName = false;
    i = stop;
  }
  // Only empty text fails here, since a trailing '.' has already been refused above.
  if (steps.empty() || expectName) {
    problem = "the path is empty";
    return false;
  }
  return true;
}

// What a path ends at: a member of an object or an element of a list.
struct Target {
  // Points into the document being walked and owns nothing. It is good until that part of the
  // document is moved, erased or reallocated, so a target is used at once and not kept across
  // another edit.
  Value* container = nullptr;
  std::string key;
  std::size_t index = 0;
  // Chooses between the two ways to address the value: `index` when true, `key` when false.
  bool element = false;
  // For an element of "components", "actions" or "children": which list.
  std::string list;
  // The path from the instance's root object, "$" standing for it.
  std::string path;
};

// Follows a parsed path through a template's copy and gives the place it ends at, without writing
// the value there. Names are checked against the fixed member lists and, where the type is known,
// against reflection. The walk can add empty objects on its way, so it needs a document it may
// change. Both references must outlive it.
class PathWalk {
 public:
  PathWalk(Value& root, std::string& problem) : _root(root), _problem(problem) {}

  // Each state says what `node` is, and so which steps are allowed next.
  // "children[Body].components[MeshRenderer].fields.sharedMaterials[0]" passes through Object,
  // List, Object, List, Component, Fields and Value, and the last step returns the target. A path
  // may end at nearly any point, which is why each state tests `last` before it goes deeper.
  std::optional<Target> Resolve(const std::vector<Step>& steps) {
    enum class State { Object, List, Component, Action, Fields, Transform, Value };
    State state = State::Object;
    Value* node = &_root;
    std::string list;
    const TypeInfo* fieldsOf = nullptr;
    // `type` is the reflected type of `node` while it is known. Once `typed` is false or `type` is
    // null, the steps below are checked against the JSON alone.
    bool typed = false;
    const ValueType* type = nullptr;
    std::string path = "$";
    for (std::size_t s = 0; s < steps.size(); ++s) {
      const Step& step = steps[s];
      const bool last = s + 1 == steps.size();
      // Tells Descend that the next step picks from a list, which must then exist already.
      const bool nextSelects = !last && steps[s + 1].select;
      switch (state) {
        case State::Object: {
          if (step.select) return Fail("a scene object is picked from a list: write children[Name]");
          const std::string& m = step.text;
          if (m == "name" || m == "active" || m == "tag" || m == "layer") {
            if (!last) return Fail(Quoted(m) + " has no members");
            return Member(*node, m, path);
          }
          if (m == "transform") {
            // operator[] adds the member when the template writes no transform; the next line
            // turns the resulting null into an object.
            Value& t = (*node)["transform"];
            if (!t.is_object()) t = Value::object();
            if (last) return Member(*node, m, path);
            node = &t;
            path += ".transform";
            state = State::Transform;
            continue;
          }
          if (m == "components" || m == "actions" || m == "children") {
            // Setting the whole list is allowed even when the template has none. Picking an entry
            // from it is not, hence the check that follows.
            if (last) return Member(*node, m, path);
            auto l = node->find(m);
            if (l == node->end() || !l->is_array()) return Fail("the template's object at " + path + " has no " + m);
            node = &*l;
            list = m;
            path += "." + m;
            state = State::List;
            continue;
          }
          return Fail("a scene object has no member " + Quoted(m) + Hint(m, ObjectMembers, "its members"));
        }
        case State::List: {
          if (!step.select) return Fail(Quoted(list) + " is a list: pick an entry with [index] or [Name]");
          auto index = Pick(*node, list, step.text);
          if (!index) return std::nullopt;
          path = At(path, *index);
          if (last) {
            // `list` is filled in for entries of components, actions and children. Overrides
            // relies on it to tell a removable entry from an element of a plain value list, where
            // it stays empty.
            Target t{node, {}, *index, true, list, path};
            return t;
          }
          Value& entry = (*node)[*index];
          if (!entry.is_object()) return Fail("the entry " + path + " is not an object");
          node = &entry;
          state = list == "children" ? State::Object : list == "components" ? State::Component : State::Action;
          continue;
        }
        case State::Component:
        case State::Action: {
          const bool component = state == State::Component;
          // Actions have no "enabled", so the allowed members depend on which list the entry came
          // from.
          const std::vector<std::string> members =
              component ? std::vector<std::string>{"enabled", "fields"} : std::vector<std::string>{"fields"};
          if (step.select || std::find(members.begin(), members.end(), step.text) == members.end()) {
            return Fail(std::string(component ? "a component" : "an action") + " has no member " + Quoted(step.text) +
                        Hint(step.text, members, "its members"));
          }
          if (last) return Member(*node, step.text, path);
          if (step.text == "enabled") return Fail("'enabled' has no members");
          Value& fields = (*node)["fields"];
          if (fields.is_null()) fields = Value::object();
          if (!fields.is_object()) return Fail("the fields at " + path + " are not an object");
          // Stays null when the entry has no type or the type is not found; the field names below
          // are then accepted unchecked.
          fieldsOf = nullptr;
          if (auto it = node->find("type"); it != node->end() && it->is_string()) {
            fieldsOf = LookUpType(it->get<std::string>(), component ? ComponentKind() : nullptr).type;
          }
          node = &fields;
          path += ".fields";
          state = State::Fields;
          continue;
        }
        case State::Fields: {
          if (step.select) return Fail("fields are named: write fields.name");
          typed = fieldsOf != nullptr;
          type = nullptr;
          if (fieldsOf) {
            const FieldInfo* field = fieldsOf->FindField(step.text);
            if (!field) {
              std::vector<std::string> names;
              for (const FieldInfo* f : fieldsOf->Fields()) names.push_back(f->name);
              return Fail(fieldsOf->FullName() + " has no field " + Quoted(step.text) + Hint(step.text, names));
            }
            type = field->type;
          }
          if (last) return Member(*node, step.text, path);
          // The field exists in the type, but the template may not write it. Descend then makes an
          // empty object, unless the next step wants a list entry.
          if (!Descend(node, step.text, nextSelects)) return Fail(Absent(path + "." + step.text));
          path += "." + step.text;
          state = State::Value;
          continue;
        }
        case State::Transform: {
          if (step.select ||
              std::find(TransformMembers.begin(), TransformMembers.end(), step.text) == TransformMembers.end()) {
            return Fail("a transform has no member " + Quoted(step.text) + Hint(step.text, TransformMembers));
          }
          typed = true;
          // The transform's members have fixed types, so x, y, z and w are checked without looking
          // up a reflected field.
          type = step.text == "rotation" ? &Reflection::ValueTypeOf<Quat>() : &Reflection::ValueTypeOf<Vec3>();
          if (last) return Member(*node, step.text, path);
          if (!Descend(node, step.text, nextSelects)) return Fail(Absent(path + "." + step.text));
          path += "." + step.text;
          state = State::Value;
          continue;
        }
        case State::Value: {
          if (step.select) {
            // The declared type is asked first, so a selector on a non-list gets that message
            // whatever the JSON holds.
            if (typed && type && type->kind != ValueKind::List) return Fail(path + " is not a list");
            if (!node->is_array()) return Fail(path + " is not a list in the template; set the whole value");
            if (!IsWholeNumber(step.text)) return Fail("entries of " + path + " are picked by their index");
            const std::size_t index = std::stoul(step.text);
            // An index cannot append: with two entries [0] and [1] are valid and [2] fails.
            if (index >= node->size()) {
              return Fail("[" + step.text + "] is past the end of " + path + ", which has " +
                          std::to_string(node->size()) + (node->size() == 1 ? " entry" : " entries") +
                          "; set the whole list to change its length");
            }
            // Goes on with the element type of the list, or unchecked if the list's own type was
            // unknown.
            type = typed && type ? type->element : nullptr;
            path = At(path, index);
            if (last) {
              Target t{node, {}, index, true, {}, path};
              return t;
            }
            node = &(*node)[index];
            continue;
          }
          if (typed && type) {
            // Replaces `type` with the member's type on success, and has already set the problem
            // on failure.
            if (!MemberOfValue(type, step.text, path)) return std::nullopt;
          }
          if (last) return Member(*node, step.text, path);
          if (!Descend(node, step.text, nextSelects)) return Fail(Absent(path + "." + step.text));
          path += "." + step.text;
          continue;
        }
      }
    }
    return Fail("the path is empty");
  }

 private:
  // Returns nullopt so that a caller can report and leave in one statement. A later problem
  // overwrites an earlier one.
  std::nullopt_t Fail(std::string problem) {
    _problem = std::move(problem);
    return std::nullopt;
  }

  // Does not ask whether the key exists: assigning through the target adds it, which is how an
  // override sets a value that the template leaves at its default.
  static Target Member(Value& container, const std::string& key, const std::string& path) {
    Target t;
    t.container = &container;
    t.key = key;
    t.path = path + "." + key;
    return t;
  }

  static std::string Absent(const std::string& path) {
    return path + " is not written in the template; set a whole value above it";
  }

  // Into a member, made an empty object where the template writes none (its members then
  // keep their defaults); a list to pick from must be written already.
  static bool Descend(Value*& node, const std::string& key, bool selectsNext) {
    if (!node->is_object()) return false;
    Value& child = (*node)[key];
    if (child.is_null()) {
      if (selectsNext) return false;
      child = Value::object();
    }
    node = &child;
    return true;
  }

  // Whether a value of `type` has the member `name`; what it has instead otherwise.
  bool MemberOfValue(const ValueType*& type, const std::string& name, const std::string& path) {
    // Collects the names that are valid here, for the check after the switch and for the hints.
    std::vector<std::string> members;
    switch (type->kind) {
      case ValueKind::Vec2: members = {"x", "y"}; break;
      case ValueKind::Vec3: members = {"x", "y", "z"}; break;
      case ValueKind::Vec4:
      case ValueKind::Quat: members = {"x", "y", "z", "w"}; break;
      case ValueKind::Color: members = {"r", "g", "b", "a"}; break;
      case ValueKind::Record: {
        const TypeInfo* record = Registry::Global().Find(type->target);
        // A record type that is not registered cannot be checked. Clearing `type` accepts this
        // member and whatever lies below it.
        if (!record) {
          type = nullptr;
          return true;
        }
        if (const FieldInfo* field = record->FindField(name)) {
          type = field->type;
          return true;
        }
        for (const FieldInfo* f : record->Fields()) members.push_back(f->name);
        // Fail is called for the message alone; its nullopt does not convert to this method's
        // bool.
        Fail(record->FullName() + " has no field " + Quoted(name) + Hint(name, members));
        return false;
      }
      case ValueKind::RecordPointer:
        // The record held may be of a derived type; what it holds is checked when it is read.
        type = nullptr;
        return true;
      default:
        Fail(path + " holds " + std::string(Reflection::ToString(type->kind)) + ", which has no members");
        return false;
    }
    // Reached by the vector, quaternion and color kinds. Record kinds and values without members
    // have returned inside the switch.
    if (std::find(members.begin(), members.end(), name) == members.end()) {
      Fail(path + " has no member " + Quoted(name) + Hint(name, members));
      return false;
    }
    // The members of these kinds are floats, so a further step below one, as in position.x.y,
    // fails as having no members.
    type = &Reflection::ValueTypeOf<float>();
    return true;
  }

  // The entry of a components, actions or children list that `selector` picks: an index,
  // an author's name, or (components and actions) a type name.
  std::optional<std::size_t> Pick(const Value& list, const std::string& which, const std::string& selector) {
    // Digits are read as an index before names are looked at, so an entry that is named "3" is not
    // found by that name.
    if (IsWholeNumber(selector)) {
      const std::size_t index = std::stoul(selector);
      if (index >= list.size()) {
        Fail("[" + selector + "] is past the end of " + which + ", which has " + std::to_string(list.size()) +
             (list.size() == 1 ? " entry" : " entries"));
        return std::nullopt;
      }
      return index;
    }
    // `named` holds the indices that match; `names` gathers what could have been written, for the
    // hint at the end.
    std::vector<std::size_t> named;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Value& e = list[i];
      if (!e.is_object()) continue;
      if (auto n = e.find("name"); n != e.end() && n->is_string()) {
        names.push_back(n->get<std::string>());
        if (n->get<std::string>() == selector) named.push_back(i);
      }
    }
    const std::string one = which == "children" ? "child" : which == "components" ? "component" : "action";
    // Two entries of the same name are refused instead of taking the first, since the choice would
    // depend on their order.
    if (named.size() > 1) {
      Fail(std::to_string(named.size()) + " " + which + " are named " + Quoted(selector) + "; pick one by its index");
      return std::nullopt;
    }
    // A name wins over a type: [Light] picks the entry named Light even if another one has that
    // type.
    if (named.size() == 1) return named.front();
    if (which != "children") {
      const TypeInfo* kind = which == "components" ? ComponentKind() : nullptr;
      const TypeLookup wanted = LookUpType(selector, kind);
      std::vector<std::size_t> typed;
      for (std::size_t i = 0; i < list.size(); ++i) {
        const Value& e = list[i];
        if (!e.is_object()) continue;
        auto t = e.find("type");
        if (t == e.end() || !t->is_string()) continue;
        // Types are compared after lookup, not as text, so a short name in the selector can match
        // a full name in the template.
        const TypeInfo* type = LookUpType(t->get<std::string>(), kind).type;
        if (type) names.push_back(ShortTypeName(*type, kind));
        if (wanted.type && type == wanted.type) typed.push_back(i);
      }
      if (wanted.type && typed.size() > 1) {
        Fail(std::to_string(typed.size()) + " " + which + " are of type " + wanted.type->FullName() +
             "; pick one by its index, or give it a name");
        return std::nullopt;
      }
      if (typed.size() == 1) return typed.front();
    }
    Fail("no " + one + " is named " + Quoted(selector) + (which == "children" ? std::string() : " or of that type") +
         Hint(selector, names, "there are"));
    return std::nullopt;
  }

  Value& _root;
  std::string& _problem;
};

// --- ids -----------------------------------------------------------------------------

template <class F>
void EachObject(Value& object, F&& visit, std::size_t depth = 0) {
  // Visits an object before its children, so a visitor may change the object first. Anything
  // nested more than 256 levels deep is left out, which bounds the recursion.
  if (!object.is_object() || depth > 256) return;
  visit(object);
  if (auto it = object.find("children"); it != object.end() && it->is_array()) {
    for (auto& child : *it) EachObject(child, visit, depth + 1);
  }
}

// The id members of an object entry: its own, its transform's, its components'.
template <class F>
void EachIdMember(Value& object, F&& visit) {
  visit(object);
  if (auto t = object.find("transform"); t != object.end() && t->is_object()) visit(*t);
  if (auto c = object.find("components"); c != object.end() && c->is_array()) {
    for (auto& component : *c) {
      if (component.is_object()) visit(component);
    }
  }
}

// Gives nothing for a missing id and for one that is not an integer; 3.0, stored as a floating
// number, counts as no id.
std::optional<std::int64_t> IdOf(const Value& entry) {
  auto it = entry.find("id");
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

// Every reference {"ref": n} under `v`, as written.
template <class F>
void EachReference(Value& v, F&& visit, std::size_t depth = 0) {
  if (depth > 512) return;
  if (v.is_object()) {
    // An object counts as a reference when "ref" is its sole member. With other members beside it,
    // it is ordinary data and is searched like the rest.
    if (v.size() == 1) {
      if (auto it = v.find("ref"); it != v.end()) {
        visit(v, *it);
        // Stops here, so the visitor may replace the whole reference, and nothing inside it is
        // walked afterwards.
        return;
      }
    }
    for (auto& [key, member] : v.items()) EachReference(member, visit, depth + 1);
  } else if (v.is_array()) {
    for (auto& element : v) EachReference(element, visit, depth + 1);
  }
}

// Where the entries of a copy stand in its template once some were removed: each entry
// maps a path of the copy as it is now to the template's path.
struct Shifts {
  std::vector<std::pair<std::string, std::string>> entries;

  // Finds the most specific entry that covers `path` and swaps its prefix. With $.children[1]
  // mapped to $.children[2], $.children[1].name gives $.children[2].name. At equal length the
  // later entry wins, because a newer move describes the list as it is now. A path that no entry
  // covers is returned unchanged.
  std::string Origin(const std::string& path) const {
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& entry : entries) {
      if (IsPathPrefix(entry.first, path) && (!best || entry.first.size() >= best->first.size())) best = &entry;
    }
    return best ? best->second + path.substr(best->first.size()) : path;
  }
  // What stood at `from` now stands at `to`.
  void Move(const std::string& from, const std::string& to) { entries.emplace_back(to, Origin(from)); }
};

// --- the expansion -------------------------------------------------------------------

class Expander {
 public:
  Expander(std::string_view file, TemplateDocuments* templates, std::vector<LoadIssue>& issues, SourceMap& sources)
      : _file(file), _templates(templates), _issues(issues), _sources(sources) {}

  // Expands the document and reports what it holds. The order is fixed: scan ids, expand, keep the
  // source map, finish, then collect the ids.
  ExpansionResult Run(Value& document) {
    ExpansionResult result;
    if (!document.is_object()) return result;
    auto objects = document.find("objects");
    auto root = document.find("root");
    // Fresh ids start above every id the file writes itself, so none is taken twice.
    std::int64_t highest = 0;
    const auto note = [&](Value& entry) {
      if (auto id = IdOf(entry)) highest = std::max(highest, *id);
    };
    // A lambda cannot name itself, so it is passed to itself as `self` to recurse.
    const auto authored = [&](auto&& self, Value& object, std::size_t depth) -> void {
      if (!object.is_object() || depth > 256) return;
      EachIdMember(object, note);
      if (auto c = object.find("children"); c != object.end() && c->is_array()) {
        for (auto& child : *c) self(self, child, depth + 1);
      }
    };
    if (objects != document.end() && objects->is_array()) {
      for (auto& o : *objects) authored(authored, o, 0);
    }
    if (root != document.end()) authored(authored, *root, 0);
    // With authored ids 3 and 17 the first fresh id is 18; a file without ids starts at 1.
    _next = highest + 1;

    if (objects != document.end() && objects->is_array()) {
      List(*objects, "$.objects", "$.objects", 0);
    }
    if (root != document.end() && root->is_object()) {
      // The last argument marks the root: an instance here is a variant of its base and keeps the
      // base's ids. If it cannot be placed, the root becomes null and the result says so.
      if (!Object(*root, "$.root", "$.root", 0, true)) {
        result.rootFailed = true;
        *root = Value();
      }
    }

    // What the whole file holds once written out. Its problems are found at paths of the
    // file as the instances left it, before this pass moves anything.
    _before = std::make_unique<SourceMap>(_sources);
    // Finish's moves go into a layer of their own, above the mappings made during expansion.
    _sources.BeginLayer();
    const auto finish = [&](Value& object, const std::string& path) {
      std::size_t count = 0;
      // Finish counts the objects that are really left, unlike _objects, which is a running total
      // kept for the size limit.
      Finish(object, path, count, 0);
      result.objects += count;
    };
    if (objects != document.end() && objects->is_array()) {
      for (std::size_t i = 0; i < objects->size(); ++i) finish((*objects)[i], At("$.objects", i));
    }
    if (root != document.end() && root->is_object()) finish(*root, "$.root");

    // Starts with the paths that lead into instances. The ids present in the root are then added
    // as paths of one step, so that a file using this one as a template can reach both.
    result.ids = _paths;
    const auto own = [&](Value& entry) {
      if (auto id = IdOf(entry)) result.ids[{*id}] = *id;
    };
    if (root != document.end() && root->is_object()) EachObject(*root, [&](Value& o) { EachIdMember(o, own); });
    return result;
  }

 private:
  // For paths as authored in this file. Problems found at paths of the expanded document go
  // through IssueAfter.
  void Issue(const std::string& path, const std::string& message) { _issues.push_back({_file, path, message}); }

  // An issue found in the written-out file, reported where its entry was written.
  void IssueAfter(const std::string& path, const std::string& message) {
    LoadIssue issue{_file, path, message};
    (_before ? *_before : _sources).Translate(issue);
    _issues.push_back(std::move(issue));
  }

  // Expands the objects of a list in place; an instance that cannot be placed leaves the
  // list, and the entries after it move up.
  void List(Value& list, const std::string& finalPath, const std::string& authoredPath, std::size_t depth) {
    std::size_t out = 0;
    // `out` is the place in the shrinking list and `in` the place as authored. For A, B, C with B
    // refused, C ends at out 1 while in is 2, so its source is mapped from [1] to [2].
    for (std::size_t in = 0; out < list.size(); ++in) {
      const std::string final = At(finalPath, out);
      const std::string authored = At(authoredPath, in);
      if (final != authored) _sources.Map(final, "", authored);
      if (Object(list[out], final, authored, depth, false)) {
        ++out;
      } else {
        // `out` stays, because the next entry has just moved into this place.
        list.erase(out);
      }
    }
  }

  // Writes out the object entry at `finalPath` (written at `authoredPath`) and the
  // instances below it. False when it is an instance that cannot be placed.
  bool Object(Value& object, const std::string& finalPath, const std::string& authoredPath, std::size_t depth,
              bool isRoot) {
    // True means "keep the entry". What is not an object, or lies more than 128 levels deep, is
    // left as it stands.
    if (!object.is_object() || depth > 128) return true;
    ++_objects;
    // Instance deals with the entry's "children" itself, since they are additions to the
    // template's own.
    if (object.contains("instance")) return Instance(object, finalPath, authoredPath, depth, isRoot);
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
      List(*children, finalPath + ".children", authoredPath + ".children", depth + 1);
    }
    return true;
  }

  // Puts a copy of the template in place of the entry. The refusals come first, while the entry is
  // untouched; then the copy is renumbered, mapped to its source, changed by the overrides and
  // given the added children. `variant` is true for the root, which keeps the template's ids.
  bool Instance(Value& entry, const std::string& finalPath, const std::string& authoredPath, std::size_t depth,
                bool variant) {
    const std::string where = authoredPath + ".instance";
    const Value& nameValue = entry["instance"];
    // The type is tested before get, which would throw for anything but a string.
    if (!nameValue.is_string() || nameValue.get<std::string>().empty()) {
      Issue(where, "expected the name of a template, found " + KindOf(nameValue) + "; the instance is skipped");
      return false;
    }
    const std::string name = nameValue.get<std::string>();
    if (!_templates) {
      Issue(where, "no asset database is given to find the template " + Quoted(name) + "; the instance is skipped");
      return false;
    }
    std::string problem;
    const ExpandedTemplate* base = _templates->ExpandedTemplateDocument(name, problem);
    if (!base) {
      Issue(where, problem + "; the " + std::string(variant ? "variant" : "instance") + " is skipped");
      return false;
    }
    // A template that failed has had its own issues reported under its own file, so this message
    // points there.
    if (base->failed || !base->root.is_object()) {
      Issue(where, "the template " + Quoted(name) + " could not be written out (" + base->file + " says why); the " +
                       std::string(variant ? "variant" : "instance") + " is skipped");
      return false;
    }
    // Tested before the copy is made, so a template over the limit costs no memory. As _objects
    // covers the whole file, many small instances reach the limit too.
    if (_objects + base->objects > Expansion::MaxObjects) {
      Issue(where, "placing " + Quoted(name) + " would make the file more than " +
                       std::to_string(Expansion::MaxObjects) + " scene objects; the instance is skipped");
      return false;
    }
    _objects += base->objects;

    for (const auto& [key, value] : entry.items()) {
      if (std::find(InstanceMembers.begin(), InstanceMembers.end(), key) == InstanceMembers.end()) {
        Issue(MemberPath(authoredPath, key), "an instance has no member " + Quoted(key) +
                                                 Hint(key, InstanceMembers, "its members") + "; the member is ignored");
      }
    }

    // A copy, because the base document is shared with other instances and must stay as it is.
    Value copy = base->root;
    const std::optional<std::int64_t> ownId = IdOf(entry);
    std::optional<std::int64_t> ownTransformId;
    if (auto t = entry.find("transform"); t != entry.end() && t->is_object()) ownTransformId = IdOf(*t);
    const std::map<std::int64_t, std::int64_t> renumbered = Renumber(copy, ownId, ownTransformId, !variant);
    // An id that was not renumbered stands for itself.
    const auto idOf = [&](std::int64_t id) {
      auto it = renumbered.find(id);
      return it == renumbered.end() ? id : it->second;
    };
    // What the template's id paths name, under this instance's id.
    for (const auto& [path, id] : base->ids) {
      // For an instance with id 40, a template path {7} whose id became 52 is stored as {40, 7} ->
      // 52, and a nested {5, 7} as {40, 5, 7}. A variant stores the paths without a prefix. An
      // instance without an id adds none, so its inside cannot be referenced.
      if (variant) {
        _paths[path] = idOf(id);
      } else if (ownId) {
        IdPath longer{*ownId};
        longer.insert(longer.end(), path.begin(), path.end());
        _paths[longer] = idOf(id);
      }
    }
    if (ownId && !variant) {
      _paths[{*ownId}] = *ownId;
      // Kept for the message in ReferencePath when a path starts at this instance but leads
      // nowhere.
      _instanceNames[*ownId] = name;
    }

    // Everything in the copy stands where the template wrote it...
    _sources.Map(finalPath, base->file, "$.root", base->sources);
    // ...but what this entry changes stands here.
    Overrides(entry, copy, finalPath, authoredPath, base->file, base->sources);

    // The id comes from this entry and not from the template, so problems with it are reported
    // here.
    if (ownId) _sources.Map(finalPath + ".id", "", authoredPath + ".id");

    // Added children are entries of this file, and may be instances themselves.
    std::size_t firstAdded = 0;
    std::size_t addedCount = 0;
    if (auto children = entry.find("children"); children != entry.end()) {
      if (!children->is_array()) {
        Issue(authoredPath + ".children", "expected a list of scene objects to add, found " + KindOf(*children));
      } else if (!children->empty()) {
        Value& into = copy["children"];
        if (!into.is_array()) into = Value::array();
        // Taken before the children are appended: from this index on they belong to this file.
        firstAdded = into.size();
        addedCount = children->size();
        // The children leave the entry here, before the entry is overwritten by the copy below.
        for (auto& child : *children) into.push_back(std::move(child));
      }
    }
    // From here on `entry` is the expanded object. References into the old entry, such as
    // nameValue, are no longer valid.
    entry = std::move(copy);
    if (addedCount > 0) {
      Value& children = entry["children"];
      // The template's own children were expanded with the template, so the loop starts after
      // them. With two of those and two added, the finals are [2] and [3] and the authored places
      // [0] and [1].
      std::size_t out = firstAdded;
      for (std::size_t in = 0; in < addedCount && out < children.size(); ++in) {
        const std::string final = At(finalPath + ".children", out);
        const std::string authored = At(authoredPath + ".children", in);
        _sources.Map(final, "", authored);
        if (Object(children[out], final, authored, depth + 1, false)) {
          ++out;
        } else {
          children.erase(out);
        }
      }
    }
    return true;
  }

  // New ids for the copy's own (so two instances never share one), except where this file
  // names them: the instance's id for the root, its transform's id for the root's
  // transform. A variant keeps its base's ids, so it can name what it changes by them.
  std::map<std::int64_t, std::int64_t> Renumber(Value& copy, std::optional<std::int64_t> rootId,
                                                std::optional<std::int64_t> transformId, bool fresh) {
    std::map<std::int64_t, std::int64_t> ids;
    // The two ids that this file chooses are entered first, so the emplace below finds them and
    // gives out no fresh id in their place.
    if (rootId) {
      if (auto old = IdOf(copy)) ids[*old] = *rootId;
    }
    if (transformId) {
      if (auto t = copy.find("transform"); t != copy.end() && t->is_object()) {
        if (auto old = IdOf(*t)) ids[*old] = *transformId;
      }
    }
    EachObject(copy, [&](Value& object) {
      EachIdMember(object, [&](Value& entry) {
        auto old = IdOf(entry);
        if (!old) return;
        // An old id that turns up again gets the same new id, and the counter moves on only when
        // one was used.
        auto [it, inserted] = ids.emplace(*old, fresh ? _next : *old);
        if (inserted && fresh) ++_next;
        entry["id"] = it->second;
      });
    });
    // Also covers a template whose root has no id, which the walk above passes over.
    if (rootId) copy["id"] = *rootId;
    if (transformId) {
      Value& t = copy["transform"];
      if (!t.is_object()) t = Value::object();
      t["id"] = *transformId;
    }
    // A variant that names neither id has changed nothing, so its references still hold.
    if (!fresh && !rootId && !transformId) return ids;
    // A reference to an id the template does not hold must not find one of this file.
    EachReference(copy, [&](Value& reference, Value& id) {
      // References written as id paths were already resolved to numbers when the template was
      // expanded.
      if (!id.is_number_integer()) return;
      auto it = ids.find(id.get<std::int64_t>());
      if (it != ids.end()) {
        reference["ref"] = it->second;
      } else if (fresh) {
        // A fresh number that no entry is given, so the reference stays dangling instead of
        // meeting an object that happens to have the old number.
        reference["ref"] = _next++;
      }
    });
    return ids;
  }

  // Applies the entry's changes to the copy in a fixed order: root members, transform, removals,
  // "set", then added components and actions. The additions come last, so indices in "remove" and
  // "set" count the template's entries and not the added ones. Each change is also mapped to where
  // it is written in this file.
  void Overrides(const Value& entry, Value& copy, const std::string& finalPath, const std::string& authoredPath,
                 const std::string& baseFile, const std::shared_ptr<const SourceMap>& baseSources) {
    for (const auto& member : RootMembers) {
      auto it = entry.find(member);
      if (it == entry.end()) continue;
      copy[member] = *it;
      _sources.Map(finalPath + "." + member, "", authoredPath + "." + member);
    }
    if (auto t = entry.find("transform"); t != entry.end()) {
      if (!t->is_object()) {
        Issue(authoredPath + ".transform", "expected an object of transform members, found " + KindOf(*t));
      } else {
        Value& into = copy["transform"];
        if (!into.is_object()) into = Value::object();
        for (const auto& [key, value] : t->items()) {
          // The id was handled by Renumber; reporting it as unknown here would be wrong.
          if (key == "id") continue;
          if (std::find(TransformMembers.begin(), TransformMembers.end(), key) == TransformMembers.end()) {
            Issue(MemberPath(authoredPath + ".transform", key),
                  "a transform has no member " + Quoted(key) + Hint(key, TransformMembers) + "; the member is ignored");
            continue;
          }
          // The member is replaced as a whole. To change one number of a position, "set" takes a
          // path such as transform.position.x.
          into[key] = value;
          _sources.Map(finalPath + ".transform." + key, "", authoredPath + ".transform." + key);
        }
      }
    }

    // Removals first, so that what is set is what remains; an index counts what is left.
    if (auto remove = entry.find("remove"); remove != entry.end()) {
      if (!remove->is_array()) {
        Issue(authoredPath + ".remove", "expected a list of paths, found " + KindOf(*remove));
      } else {
        Shifts shifted;
        for (std::size_t i = 0; i < remove->size(); ++i) {
          const std::string where = At(authoredPath + ".remove", i);
          const Value& text = (*remove)[i];
          // Each path is resolved against what the earlier removals left, so "children[0]" written
          // twice removes the first two children.
          auto target = Find(copy, text, where);
          if (!target) continue;
          // Elements of a field's list carry an empty `list` and are refused, as are plain
          // members.
          if (!target->element || target->list.empty()) {
            Issue(where, Quoted(text.get<std::string>()) +
                             " is not an entry of components, actions or children; a value is changed with \"set\"");
            continue;
          }
          // The entries after the removed one now stand one index lower.
          const std::string listPath = target->path.substr(0, target->path.rfind('['));
          // Ascending order matters: Move asks for the origin of j + 1 before the next round
          // overwrites it. Removing [0] twice from four entries records [0] -> [1], [1] -> [2],
          // [2] -> [3] and then [0] -> [2], [1] -> [3], so the entry now first is traced to the
          // template's third.
          for (std::size_t j = target->index; j + 1 < target->container->size(); ++j) {
            shifted.Move(At(listPath, j + 1), At(listPath, j));
          }
          target->container->erase(target->index);
        }
        // Recorded after the whole copy is mapped to the template, so these finer entries win.
        for (const auto& [path, origin] : shifted.entries) {
          // substr(1) drops the "$" of both paths. In an instance at $.objects[2], $.children[0]
          // becomes $.objects[2].children[0].
          _sources.Map(finalPath + path.substr(1), baseFile, "$.root" + origin.substr(1), baseSources);
        }
      }
    }

    if (auto set = entry.find("set"); set != entry.end()) {
      if (!set->is_object()) {
        Issue(authoredPath + ".set", "expected an object of \"path\": value, found " + KindOf(*set));
      } else {
        for (const auto& [key, value] : set->items()) {
          const std::string where = MemberPath(authoredPath + ".set", key);
          // The key is wrapped in a value because Find also serves "remove", whose entries need
          // not be strings.
          auto target = Find(copy, Value(key), where);
          if (!target) continue;
          if (target->element) {
            (*target->container)[target->index] = value;
          } else {
            (*target->container)[target->key] = value;
          }
          // Mapped after the removals, so a value set inside an entry that has moved is still
          // traced to this line of "set".
          _sources.Map(finalPath + target->path.substr(1), "", where);
        }
      }
    }

    for (const char* list : {"components", "actions"}) {
      auto it = entry.find(list);
      if (it == entry.end()) continue;
      if (!it->is_array()) {
        Issue(authoredPath + "." + list, std::string("expected a list of ") + list + " to add, found " + KindOf(*it));
        continue;
      }
      Value& into = copy[list];
      if (!into.is_array()) into = Value::array();
      for (std::size_t i = 0; i < it->size(); ++i) {
        // into.size() is read before push_back and is therefore the index the new entry gets: with
        // three in the template, the first one added stands at [3].
        _sources.Map(At(finalPath + "." + list, into.size()), "", At(authoredPath + "." + list, i));
        into.push_back((*it)[i]);
      }
    }
  }

  // Turns an override's text into a place in the copy. Whatever fails, be it the kind of value,
  // the syntax or the walk, is reported once at `where`, so the callers just go on to the next
  // override.
  std::optional<Target> Find(Value& copy, const Value& text, const std::string& where) {
    if (!text.is_string()) {
      Issue(where,
            "expected a path such as \"children[Body].components[MeshRenderer].fields.sharedMaterials\", found " +
                KindOf(text));
      return std::nullopt;
    }
    std::vector<Step> steps;
    std::string problem;
    if (!ParsePath(text.get<std::string>(), steps, problem)) {
      Issue(where, Quoted(text.get<std::string>()) + " is not a path: " + problem + "; it is ignored");
      return std::nullopt;
    }
    auto target = PathWalk(copy, problem).Resolve(steps);
    if (!target) Issue(where, problem + "; the override is ignored");
    return target;
  }

  // Ids, rotations and type names of the written-out file, once every instance is in.
  void Finish(Value& object, const std::string& path, std::size_t& count, std::size_t depth) {
    // Runs on the expanded document, where entries from templates and from this file look alike.
    // Its return value, so to speak, is `count`, raised once for each object reached.
    if (!object.is_object() || depth > 256) return;
    ++count;
    if (auto t = object.find("transform"); t != object.end() && t->is_object()) Rotation(*t, path + ".transform");
    if (auto c = object.find("components"); c != object.end() && c->is_array()) {
      Components(*c, path + ".components");
    }
    // References are looked for in components and actions. Component entries with ambiguous types
    // have been erased by now, so their references raise no further issue.
    for (const char* list : {"components", "actions"}) {
      if (auto it = object.find(list); it != object.end()) {
        EachReference(*it, [&](Value& reference, Value& id) { ReferencePath(reference, id, path); });
      }
    }
    if (auto c = object.find("children"); c != object.end() && c->is_array()) {
      for (std::size_t i = 0; i < c->size(); ++i) Finish((*c)[i], At(path + ".children", i), count, depth + 1);
    }
  }

  // {"euler": [x, y, z]} in degrees, about z, then x, then y, as the engine turns.
  void Rotation(Value& transform, const std::string& path) {
    auto it = transform.find("rotation");
    // A rotation written as a quaternion has no "euler" and stays untouched.
    if (it == transform.end() || !it->is_object() || !it->contains("euler")) return;
    const std::string where = path + ".rotation";
    const Value& euler = (*it)["euler"];
    // "euler" must stand alone: mixed with x, y, z or w it would be unclear which one counts. The
    // loop below ends at the first number that is not finite.
    bool good = it->size() == 1 && euler.is_array() && euler.size() == 3;
    for (std::size_t i = 0; good && i < 3; ++i) good = euler[i].is_number() && std::isfinite(euler[i].get<double>());
    if (!good) {
      IssueAfter(where,
                 "expected {\"euler\": [x, y, z]} in degrees (three finite numbers) or {\"x\", \"y\", \"z\", "
                 "\"w\"}, found " +
                     Json::Dump(*it) + "; the rotation keeps its default");
      // Erasing the member is what makes the default apply. It comes after the message, which
      // still prints the value.
      transform.erase(it);
      return;
    }
    // The array is in the order x, y, z, w, the same as the members written below.
    const auto [x, y, z, w] = EulerQuaternion(euler[0].get<double>(), euler[1].get<double>(), euler[2].get<double>());
    Value q = Value::object();
    q["x"] = static_cast<float>(x);
    q["y"] = static_cast<float>(y);
    q["z"] = static_cast<float>(z);
    q["w"] = static_cast<float>(w);
    *it = std::move(q);
  }

  // Short type names become full ones; a name that could be several types is reported
  // with them, and its component left out.
  void Components(Value& components, const std::string& path) {
    // Uses two cursors as List does: `out` in the shrinking list, `in` as it was before this pass.
    const TypeInfo* kind = ComponentKind();
    std::size_t out = 0;
    bool moved = false;
    for (std::size_t in = 0; out < components.size(); ++in) {
      Value& entry = components[out];
      // Needed after the first removal, when places no longer agree: with [0] erased, the old [1]
      // stands at [0] and is mapped back to [1].
      if (moved) _sources.Map(At(path, out), "", At(path, in));
      // find is meant for objects. The empty iterator in the other case is never read, as each use
      // tests is_object first.
      auto type = entry.is_object() ? entry.find("type") : Value::iterator();
      if (entry.is_object() && type != entry.end() && type->is_string()) {
        const std::string name = type->get<std::string>();
        const TypeLookup found = LookUpType(name, kind);
        if (!found.candidates.empty()) {
          IssueAfter(At(path, in) + ".type", found.Ambiguity(name) + "; the component is skipped");
          components.erase(out);
          moved = true;
          continue;
        }
        // A type that is not found keeps its written name, and no issue is raised here.
        if (found.type && found.type->FullName() != name) *type = found.type->FullName();
      }
      ++out;
    }
  }

  // {"ref": [instance id, id inside, ...]}: the id that the path names in this file.
  void ReferencePath(Value& reference, Value& id, const std::string& objectPath) {
    // A plain number is already an id of this file and needs no work.
    if (!id.is_array()) return;
    IdPath path;
    for (const auto& part : id) {
      if (!part.is_number_integer()) {
        IssueAfter(objectPath, "the reference " + Json::Dump(reference) +
                                   " is not a list of ids [instance id, id inside, ...]; it is left empty");
        // `id` lies inside `reference`, so it is gone after this assignment and the loop must not
        // go on.
        reference = Value();
        return;
      }
      path.push_back(part.get<std::int64_t>());
    }
    // One id names an entry of this file directly: [12] becomes 12 without asking whether it
    // exists.
    if (path.size() == 1) {
      reference["ref"] = path.front();
      return;
    }
    // [40, 7] finds the id that entry 7 of the template received in instance 40, as recorded by
    // Instance.
    auto it = _paths.find(path);
    if (it != _paths.end()) {
      reference["ref"] = it->second;
      return;
    }
    // Printed now, because the reference is cleared at the end. The message then tells an unknown
    // instance from a known one that lacks the path.
    std::string message = "the reference " + Json::Dump(reference);
    if (path.empty()) {
      message += " names no id";
    } else if (auto named = _instanceNames.find(path.front()); named == _instanceNames.end()) {
      message += ": no instance in this file has the id " + std::to_string(path.front());
    } else {
      message += ": the instance " + std::to_string(path.front()) + " of " + Quoted(named->second) +
                 " holds nothing with that id path";
    }
    IssueAfter(objectPath, message + "; it is left empty");
    reference = Value();
  }

  std::string _file;
  TemplateDocuments* _templates;
  std::vector<LoadIssue>& _issues;
  // The caller's map, which also serves to translate issues after the expansion.
  SourceMap& _sources;
  // The next fresh id. It only grows, so no two entries are given the same one.
  std::int64_t _next = 1;
  std::size_t _objects = 0;
  // Id paths that lead through instances, with the id each one has in this file. Filled by
  // Instance, read by ReferencePath and handed out in the result.
  std::map<IdPath, std::int64_t> _paths;
  std::map<std::int64_t, std::string> _instanceNames;
  // Null until Run starts its second pass; IssueAfter then translates through this snapshot.
  std::unique_ptr<SourceMap> _before;
};

}  // namespace

std::array<double, 4> EulerQuaternion(double x, double y, double z) {
  // Degrees to radians and halved in one factor, as a quaternion uses half the angle: 90 * pi /
  // 360 is pi / 4.
  const double half = 3.14159265358979323846 / 360.0;
  const double cx = std::cos(x * half), sx = std::sin(x * half), cy = std::cos(y * half), sy = std::sin(y * half),
               cz = std::cos(z * half), sz = std::sin(z * half);
  // (qy * qx) * qz
  const double aw = cy * cx, ax = cy * sx, ay = sy * cx, az = -sy * sx;
  // In the order x, y, z, w. For (0, 90, 0) both cy and sy are about 0.7071, which gives {0,
  // 0.7071, 0, 0.7071}.
  std::array<double, 4> q{ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
  for (double& c : q) {
    // Clears rounding noise: the cosine for 180 degrees comes out near 6e-17 instead of 0. It also
    // turns a negative zero into a plain one.
    if (std::abs(c) < 1e-12) c = 0;
  }
  return q;
}

// Makes a new Expander for each call, so the id counter and the object total start afresh for each
// document. `templates` may be null: instances are then reported and skipped, and the rest is
// still finished.
ExpansionResult Expansion::Expand(Value& document, std::string_view file, TemplateDocuments* templates,
                                  std::vector<LoadIssue>& issues, SourceMap& sources) {
  return Expander(file, templates, issues, sources).Run(document);
}

}  // namespace Vorn::Engine
