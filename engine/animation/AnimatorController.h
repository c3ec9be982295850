#pragma once
// An animator controller: the parameters, states and transitions one or more animators
// run. It is a data asset read from "<name>.controller.json" in the content folder; the
// file format is in docs/animation.md. Reading checks every entry and reports problems
// with the file and the JSON path of the entry; a bad parameter, state, transition or
// condition costs only itself, a file without a usable state costs the file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/runtime/Object.h"
#include "engine/scene/LoadIssue.h"

namespace Vorn::Engine {

enum class AnimatorParameterType : std::uint8_t { Float, Integer, Bool, Trigger };

std::string_view ToString(AnimatorParameterType type);

// Holds the value of any parameter type; only the member of the parameter's type is used.
struct AnimatorValue {
  float f = 0;
  std::int32_t i = 0;
  bool b = false;  // booleans and triggers
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  AnimatorValue defaultValue;
};

enum class ConditionMode : std::uint8_t { Greater, Less, Equals, NotEquals, If, IfNot };

std::string_view ToString(ConditionMode mode);

struct AnimatorCondition {
  std::size_t parameter = 0;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;  // Greater, Less, Equals, NotEquals
};

struct AnimatorState {
  std::string name;
  std::string clip;
  // Seconds the clip lasts at speed 1; normalised time is time played / length.
  float length = 1;
  float speed = 1;
  bool loop = true;
};

inline constexpr std::size_t AnyState = static_cast<std::size_t>(-1);

struct AnimatorTransition {
  std::size_t from = AnyState;  // a state index, or AnyState
  std::size_t to = 0;
  std::vector<AnimatorCondition> conditions;
  // The normalised time of the source state from which the transition may fire.
  std::optional<float> exitTime;
  // Seconds over which the new state's blend weight rises to 1; kept as data for a
  // renderer that blends poses, the state changes at once.
  float duration = 0;
  // For transitions from any state: whether it may fire while already in its target.
  bool toSelf = false;
};

class AnimatorController final : public Object {
 public:
  static constexpr std::string_view FileSuffix = ".controller.json";
  static constexpr std::string_view Format = "vorn.animator";
  static constexpr int Version = 1;

  AnimatorController() = default;
  explicit AnimatorController(std::string name) : Object(std::move(name)) {}

  // Reads a controller file's text. Every problem goes to `issues` (and the log); null
  // when nothing usable is left.
  static std::unique_ptr<AnimatorController> Read(std::string_view text, std::string_view file,
                                                  std::vector<LoadIssue>& issues, const Json::Limits& limits = {});
  // Reads "<name>.controller.json" from anywhere below `contentRoot`.
  static std::unique_ptr<AnimatorController> Load(const std::filesystem::path& contentRoot, std::string_view name,
                                                  std::vector<LoadIssue>& issues);

  const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
  const std::vector<AnimatorState>& States() const { return _states; }
  const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
  std::size_t DefaultState() const { return _defaultState; }

  std::optional<std::size_t> FindParameter(std::string_view name) const;
  std::optional<std::size_t> FindState(std::string_view name) const;

  // --- building in code (tools and tests); these do no checks beyond the indices.
  std::size_t AddParameter(std::string name, AnimatorParameterType type, AnimatorValue defaultValue = {});
  std::size_t AddState(AnimatorState state);
  void AddTransition(AnimatorTransition transition);
  void SetDefaultState(std::size_t state) { _defaultState = state; }

  static void Reflect(Reflection::TypeBuilder<AnimatorController>& t);

 private:
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _transitions;
  std::size_t _defaultState = 0;
};

}  // namespace Vorn::Engine
