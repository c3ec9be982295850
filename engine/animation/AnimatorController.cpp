/*
 * Finds an animator controller's JSON by name and turns it into a checked controller in memory.
 * Load searches the content folder and passes the file's text to Read, which parses it and hands
 * the document to a Reader. The Reader takes parameters and states first, then the default state
 * and transitions, because the later parts look up names the earlier ones added and store them as
 * indices. The checking helpers throw JsonError with the JSON path of the problem; Reader::Entry
 * catches it, so a refused entry is reported and left out while reading goes on.
 */
#include "engine/animation/AnimatorController.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Log.h"

namespace Vorn::Engine {

namespace {

using Json::JsonError;
using Json::Value;

// The position of a name is the value of its enumerator: Choice returns an index that is cast to
// AnimatorParameterType, and ToString indexes the table with the enum. "Bool" is at 2 here because
// AnimatorParameterType::Bool is 2, so the two orders have to change together.
constexpr std::array<std::string_view, 4> ParameterTypeNames{"Float", "Integer", "Bool", "Trigger"};
// Bound to the order of ConditionMode in the same way.
constexpr std::array<std::string_view, 6> ConditionModeNames{"Greater", "Less", "Equals", "NotEquals", "If", "IfNot"};

// Builds the list for an error message, with " or " before the last name: the parameter types give
// "Float", "Integer", "Bool" or "Trigger", each in quotes.
template <std::size_t N>
std::string Choices(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += i + 1 == N ? " or " : ", ";
    out += "\"" + std::string(names[i]) + "\"";
  }
  return out;
}

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// The reference points into the parsed document and lives no longer than it. The error carries the
// path of the object, since the missing member has none of its own.
const Value& Member(const Value& object, const char* name, const std::string& path) {
  auto it = object.find(name);
  if (it == object.end()) throw JsonError(std::string("missing \"") + name + "\"", path);
  return *it;
}

// An empty string is refused like a wrong type, so no parameter or state read from a file has an
// empty name.
std::string String(const Value& v, const std::string& path) {
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
    throw JsonError("expected a non-empty string, found " + Json::Dump(v), path);
  }
  return v.get<std::string>();
}

float Number(const Value& v, const std::string& path) {
  if (!v.is_number()) throw JsonError("expected a number, found " + Json::Dump(v), path);
  const double d = v.get<double>();
  // The range is tested while the value is still a double, because converting one beyond float's
  // range is undefined. 1e39 is refused here, as the largest float is about 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    throw JsonError("the number " + Json::Dump(v) + " is out of range", path);
  }
  return static_cast<float>(d);
}

// The fallback stands in only for an absent member; one that is present but not a number, null
// included, is an error.
float OptionalNumber(const Value& object, const char* name, float fallback, const std::string& path) {
  auto it = object.find(name);
  return it == object.end() ? fallback : Number(*it, path + "." + name);
}

bool OptionalBool(const Value& object, const char* name, bool fallback, const std::string& path) {
  auto it = object.find(name);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) throw JsonError("expected true or false, found " + Json::Dump(*it), path + "." + name);
  return it->get<bool>();
}

// Returns the index of an exact match, which callers cast to the enum the table mirrors. Case
// counts: "bool" is refused and the message lists the accepted names.
template <std::size_t N>
std::size_t Choice(const Value& v, const std::array<std::string_view, N>& names, const std::string& path) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
      if (names[i] == s) return i;
    }
  }
  throw JsonError("expected " + Choices(names) + ", found " + Json::Dump(v), path);
}

// Null means the member is absent, which callers treat as an empty list. A member of another type
// throws instead, so a mistake is not taken for absence.
const Value* OptionalArray(const Value& root, const char* name, const std::string& path) {
  auto it = root.find(name);
  if (it == root.end()) return nullptr;
  if (!it->is_array()) throw JsonError("expected an array, found " + Json::Dump(*it), path + "." + name);
  return &*it;
}

// Carries the file name and the caller's issue list through the reading of one document. The list
// is held by reference and has to outlive the Reader.
class Reader {
 public:
  Reader(std::string file, std::vector<LoadIssue>& issues) : _file(std::move(file)), _issues(issues) {}

  void Report(const std::string& path, const std::string& message) {
    LoadIssue issue{_file, path, message};
    Log::Error(issue.Text());
    _issues.push_back(std::move(issue));
  }
  // The exception's text can start with its path, which a LoadIssue stores separately. With path
  // "$.states[0].length" the leading "$.states[0].length: " is cut off, so that the path does not
  // appear twice; a text without that prefix is kept whole.
  void Report(const JsonError& e, const std::string& fallbackPath) {
    const std::string what = e.what();
    const std::string prefix = e.Path() + ": ";
    std::string message = what;
    if (!e.Path().empty() && what.compare(0, prefix.size(), prefix) == 0) message = what.substr(prefix.size());
    Report(e.Path().empty() ? fallbackPath : e.Path(), message);
  }

  // Runs one entry's reading; a problem is reported and the entry skipped.
  template <class F>
  void Entry(const std::string& path, F&& f) {
    // Only JsonError is caught. The readers change the controller as their last step, so a throw
    // leaves no half-read entry in it.
    try {
      f();
    } catch (const JsonError& e) {
      Report(e, path);
    }
  }

  // Returns null for a wrong header or when no state was accepted. In other cases the controller
  // is returned even if issues were reported, so callers look at the issue list to learn whether
  // parts were dropped.
  std::unique_ptr<AnimatorController> Read(const Value& root) {
    if (!root.is_object()) {
      Report("$", "expected a JSON object");
      return nullptr;
    }
    auto format = root.find("format");
    if (format == root.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != AnimatorController::Format) {
      Report("$.format", "expected \"" + std::string(AnimatorController::Format) + "\"");
      return nullptr;
    }
    // A missing version is accepted. The type is tested first so that the number is taken only
    // from an integer.
    if (auto version = root.find("version");
        version != root.end() && (!version->is_number_integer() || version->get<std::int64_t>() < 1 ||
                                  version->get<std::int64_t>() > AnimatorController::Version)) {
      Report("$.version", "this engine reads version " + std::to_string(AnimatorController::Version) + ", found " +
                              Json::Dump(*version));
      return nullptr;
    }
    auto controller = std::make_unique<AnimatorController>();
    Entry("$.parameters", [&] { Parameters(root, *controller); });
    Entry("$.states", [&] { States(root, *controller); });
    // Also reached when states were listed but every one was refused; those reports come before
    // this one.
    if (controller->States().empty()) {
      Report("$.states", "a controller needs at least one state");
      return nullptr;
    }
    Entry("$.defaultState", [&] {
      auto it = root.find("defaultState");
      // Without the member the index stays 0, the first accepted state. If "$.states[0]" was
      // refused, that is the state from "$.states[1]". An unknown name leaves the index at 0 too.
      if (it == root.end()) return;
      const std::string name = String(*it, "$.defaultState");
      auto state = controller->FindState(name);
      if (!state)
        throw JsonError("no state is named " + Quoted(name) + "; the first state is the default", "$.defaultState");
      controller->SetDefaultState(*state);
    });
    Entry("$.transitions", [&] { Transitions(root, *controller); });
    return controller;
  }

 private:
  void Parameters(const Value& root, AnimatorController& controller) {
    const Value* list = OptionalArray(root, "parameters", "$");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = "$.parameters[" + std::to_string(i) + "]";
      // This inner Entry limits a failure to one element. The Entry around the whole call in Read
      // handles a "parameters" member that is not an array.
      Entry(path, [&] {
        const Value& p = (*list)[i];
        if (!p.is_object()) throw JsonError("expected an object, found " + Json::Dump(p), path);
        const std::string name = String(Member(p, "name", path), path + ".name");
        // The first of two equal names wins. Conditions refer to parameters by name, and
        // FindParameter would never return the second one.
        if (controller.FindParameter(name)) {
          throw JsonError("another parameter is named " + Quoted(name) + "; this one is not used", path + ".name");
        }
        const auto type =
            static_cast<AnimatorParameterType>(Choice(Member(p, "type", path), ParameterTypeNames, path + ".type"));
        AnimatorValue value;
        if (auto d = p.find("default"); d != p.end()) {
          const std::string dpath = path + ".default";
          // Only the member of the value that belongs to the type is written; the others keep
          // their zero or false.
          switch (type) {
            case AnimatorParameterType::Float: value.f = Number(*d, dpath); break;
            case AnimatorParameterType::Integer:
              // The range is checked in 64 bits before narrowing, so 3000000000 is refused instead
              // of being turned into some other number.
              if (!d->is_number_integer() || d->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                  d->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
                throw JsonError("expected a 32-bit integer, found " + Json::Dump(*d), dpath);
              }
              value.i = static_cast<std::int32_t>(d->get<std::int64_t>());
              break;
            case AnimatorParameterType::Bool:
              if (!d->is_boolean()) throw JsonError("expected true or false, found " + Json::Dump(*d), dpath);
              value.b = d->get<bool>();
              break;
            case AnimatorParameterType::Trigger: throw JsonError("a trigger has no default; it starts unset", dpath);
          }
        }
        controller.AddParameter(name, type, value);
      });
    }
  }

  void States(const Value& root, AnimatorController& controller) {
    const Value* list = OptionalArray(root, "states", "$");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = "$.states[" + std::to_string(i) + "]";
      Entry(path, [&] {
        const Value& s = (*list)[i];
        if (!s.is_object()) throw JsonError("expected an object, found " + Json::Dump(s), path);
        AnimatorState state;
        state.name = String(Member(s, "name", path), path + ".name");
        if (controller.FindState(state.name)) {
          throw JsonError("another state is named " + Quoted(state.name) + "; this one is not used", path + ".name");
        }
        // A state may have no clip, which leaves the string empty, but a clip that is given has to
        // be a non-empty string.
        if (auto c = s.find("clip"); c != s.end()) state.clip = String(*c, path + ".clip");
        state.length = OptionalNumber(s, "length", 1.0f, path);
        // Normalised time is time played divided by length, so zero cannot be allowed. Speed has
        // no such limit: zero and negative values are accepted.
        if (!(state.length > 0)) throw JsonError("a clip's length must be more than 0 seconds", path + ".length");
        state.speed = OptionalNumber(s, "speed", 1.0f, path);
        state.loop = OptionalBool(s, "loop", true, path);
        controller.AddState(std::move(state));
      });
    }
  }

  void Transitions(const Value& root, AnimatorController& controller) {
    const Value* list = OptionalArray(root, "transitions", "$");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = "$.transitions[" + std::to_string(i) + "]";
      Entry(path, [&] {
        const Value& t = (*list)[i];
        if (!t.is_object()) throw JsonError("expected an object, found " + Json::Dump(t), path);
        AnimatorTransition transition;
        const bool any = OptionalBool(t, "anyState", false, path);
        // Looks up a state by the name stored under the given key. Only accepted states are found,
        // so a transition to or from a refused state is refused as well.
        auto state = [&](const char* key) {
          const std::string name = String(Member(t, key, path), path + "." + key);
          auto index = controller.FindState(name);
          if (!index) throw JsonError("no state is named " + Quoted(name), path + "." + key);
          return *index;
        };
        // With anyState set, `from` keeps its initial value AnyState. A "from" beside it would
        // contradict that, so it is an error and not ignored.
        if (any) {
          if (t.contains("from")) throw JsonError("a transition from any state names no \"from\"", path + ".from");
        } else {
          transition.from = state("from");
        }
        transition.to = state("to");
        transition.toSelf = OptionalBool(t, "toSelf", false, path);
        // Null counts as no exit time here, while the other optional members refuse it. Values
        // above 1 are accepted.
        if (auto e = t.find("exitTime"); e != t.end() && !e->is_null()) {
          transition.exitTime = Number(*e, path + ".exitTime");
          if (*transition.exitTime < 0) throw JsonError("an exit time is 0 or more", path + ".exitTime");
        }
        transition.duration = OptionalNumber(t, "duration", 0.0f, path);
        if (transition.duration < 0) throw JsonError("a duration is 0 or more seconds", path + ".duration");
        if (const Value* conditions = OptionalArray(t, "conditions", path)) {
          // A refused condition drops the whole transition, because the throw leaves this lambda.
          // Keeping the transition without it would let it fire on fewer tests than the file asks
          // for.
          for (std::size_t c = 0; c < conditions->size(); ++c) {
            transition.conditions.push_back(
                Condition((*conditions)[c], controller, path + ".conditions[" + std::to_string(c) + "]"));
          }
        }
        // It would fire on every frame it is checked.
        if (transition.conditions.empty() && !transition.exitTime) {
          throw JsonError("a transition needs conditions, an exit time or both", path);
        }
        controller.AddTransition(std::move(transition));
      });
    }
  }

  // Resolves the parameter first, since its type decides which modes are allowed and whether a
  // threshold is needed.
  static AnimatorCondition Condition(const Value& c, const AnimatorController& controller, const std::string& path) {
    if (!c.is_object()) throw JsonError("expected an object, found " + Json::Dump(c), path);
    AnimatorCondition condition;
    const std::string name = String(Member(c, "parameter", path), path + ".parameter");
    auto index = controller.FindParameter(name);
    if (!index) throw JsonError("no parameter is named " + Quoted(name), path + ".parameter");
    condition.parameter = *index;
    condition.mode = static_cast<ConditionMode>(Choice(Member(c, "mode", path), ConditionModeNames, path + ".mode"));
    const AnimatorParameterType type = controller.Parameters()[*index].type;
    // Booleans and triggers go with If and IfNot, numbers with the four comparisons. Comparing the
    // two flags catches both mismatches: a Float with "If" gives false and true, a Trigger with
    // "Greater" gives true and false.
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool test = condition.mode == ConditionMode::If || condition.mode == ConditionMode::IfNot;
    if (flag != test) {
      throw JsonError(std::string(ToString(type)) + " parameter " + Quoted(name) + " cannot be tested with \"" +
                          std::string(ToString(condition.mode)) + "\"; " +
                          (flag ? "use \"If\" or \"IfNot\"" : "use \"Greater\", \"Less\", \"Equals\" or \"NotEquals\""),
                      path + ".mode");
    }
    // For If and IfNot a threshold in the file is not read and the field stays 0.
    if (!test) {
      condition.threshold = Number(Member(c, "threshold", path), path + ".threshold");
      // A threshold of 2.5 differs from its floor, 2, and is refused for an integer; 2 passes.
      if (type == AnimatorParameterType::Integer && condition.threshold != std::floor(condition.threshold)) {
        throw JsonError("an integer parameter is compared with a whole number", path + ".threshold");
      }
    }
    return condition;
  }

  std::string _file;
  std::vector<LoadIssue>& _issues;
};

}  // namespace

// A value outside the enum makes `at` throw std::out_of_range instead of reading past the table.
std::string_view ToString(AnimatorParameterType type) {
  return ParameterTypeNames.at(static_cast<std::size_t>(type));
}
std::string_view ToString(ConditionMode mode) {
  return ConditionModeNames.at(static_cast<std::size_t>(mode));
}

std::unique_ptr<AnimatorController> AnimatorController::Read(std::string_view text, std::string_view file,
                                                             std::vector<LoadIssue>& issues,
                                                             const Json::Limits& limits) {
  Reader reader{std::string(file), issues};
  Value root;
  // Text that does not parse has no entries to keep, so it gives one issue at the root and null.
  // Issues are appended, so one list can collect the problems of several files.
  try {
    root = Json::Parse(text, limits);
  } catch (const JsonError& e) {
    reader.Report("$", e.what());
    return nullptr;
  }
  return reader.Read(root);
}

std::unique_ptr<AnimatorController> AnimatorController::Load(const std::filesystem::path& contentRoot,
                                                             std::string_view name, std::vector<LoadIssue>& issues) {
  const std::string fileName = std::string(name) + std::string(FileSuffix);
  auto report = [&](std::string file, std::string message) {
    LoadIssue issue{std::move(file), "", std::move(message)};
    Log::Error(issue.Text());
    issues.push_back(std::move(issue));
  };
  // A name is one file name, never a path that could reach outside the content folder.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") {
    report(contentRoot.string(), "'" + std::string(name) + "' is not a controller name");
    return nullptr;
  }
  std::error_code ec;
  // The set orders the paths, so which of several files with the same name is used does not depend
  // on the order the folder is listed in.
  std::set<std::filesystem::path> found;
  // With an error code the walk ends on an unreadable folder instead of throwing, and files found
  // before that are still used.
  for (auto it = std::filesystem::recursive_directory_iterator(contentRoot, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (it->path().filename() == fileName && it->is_regular_file(ec)) found.insert(it->path());
  }
  if (found.empty()) {
    report(contentRoot.string(),
           "no animator controller is named '" + std::string(name) + "' (no file " + fileName + ")");
    return nullptr;
  }
  const std::filesystem::path& path = *found.begin();
  // A duplicate is reported but does not stop the load, which goes on with the first path. With
  // three or more files only the second is named.
  if (found.size() > 1) {
    report((*std::next(found.begin())).string(),
           "another controller is named '" + std::string(name) + "' (" + path.string() + "); this file is not used");
  }
  const Json::Limits limits;
  const auto size = std::filesystem::file_size(path, ec);
  // The size is checked before anything is read into memory. On an error the size returned is not
  // meaningful, so `ec` is tested first.
  if (ec || size > limits.maxBytes) {
    report(path.string(),
           ec ? "cannot be read: " + ec.message()
              : "is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(limits.maxBytes));
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report(path.string(), "cannot be opened");
    return nullptr;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  auto controller = Read(buffer.str(), path.string(), issues, limits);
  // The name comes from the request, not from the JSON; a controller made by Read alone does not
  // get it.
  if (controller) controller->SetName(std::string(name));
  return controller;
}

// Compares exactly and returns the position that conditions store in `parameter`.
std::optional<std::size_t> AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    if (_parameters[i].name == name) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < _states.size(); ++i) {
    if (_states[i].name == name) return i;
  }
  return std::nullopt;
}

// Parameters are appended, so indices handed out earlier keep their meaning. Duplicates are not
// looked for: a second parameter of the same name can be reached by its index but not by
// FindParameter.
std::size_t AnimatorController::AddParameter(std::string name, AnimatorParameterType type, AnimatorValue defaultValue) {
  _parameters.push_back({std::move(name), type, defaultValue});
  return _parameters.size() - 1;
}

std::size_t AnimatorController::AddState(AnimatorState state) {
  _states.push_back(std::move(state));
  return _states.size() - 1;
}

// Stores the state and parameter indices as given and keeps the order of the calls, which for a
// file is the order of its entries.
void AnimatorController::AddTransition(AnimatorTransition transition) {
  _transitions.push_back(std::move(transition));
}

void AnimatorController::Reflect(Reflection::TypeBuilder<AnimatorController>& t) {
  // Read from its own file format rather than from stored fields.
  t.Base<Object>().Hidden();
  t.Internal(&AnimatorController::_parameters);
  t.Internal(&AnimatorController::_states);
  t.Internal(&AnimatorController::_transitions);
  t.Internal(&AnimatorController::_defaultState);
}

}  // namespace Vorn::Engine
