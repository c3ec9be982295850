#pragma once
// Animation-state behaviours that vary a state each time it is entered: SBMRandomFloat sets
// a float parameter to a value in [minValue, maxValue] (a walk played a little faster or
// slower), SBMRandomInt an integer parameter to one of minValue ... maxValue (which of two
// eating clips is taken). Each hooks itself to `animator` (its own object's when unset)
// under the state named `state` when created.

#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"

namespace Game::Brumo::AnimationBehaviours {

class SBMRandomFloat final : public Vorn::Engine::Component, public Vorn::Engine::StateBehaviour {
 public:
  Vorn::Engine::Ref<Vorn::Engine::Animator> animator;
  std::string state;
  std::string parameterName = "AnimMul";
  float minValue = 0.9f;
  float maxValue = 1.2f;

  void StateEntered(Vorn::Engine::Animator& animator, const Vorn::Engine::AnimatorState& state) override;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<SBMRandomFloat>& t);

 protected:
  void Created() override;
};

class SBMRandomInt final : public Vorn::Engine::Component, public Vorn::Engine::StateBehaviour {
 public:
  Vorn::Engine::Ref<Vorn::Engine::Animator> animator;
  std::string state;
  std::string parameterName = "Take";
  std::int32_t minValue = 0;
  std::int32_t maxValue = 1;

  void StateEntered(Vorn::Engine::Animator& animator, const Vorn::Engine::AnimatorState& state) override;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<SBMRandomInt>& t);

 protected:
  void Created() override;
};

}  // namespace Game::Brumo::AnimationBehaviours
