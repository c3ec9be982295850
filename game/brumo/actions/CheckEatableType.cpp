/*
 * Turns the maximal level's amount into at most one fired port, then lets the chain go on whether
 * or not a port fired.
 */
#include "game/brumo/actions/CheckEatableType.h"

namespace Game::Brumo::Actions {

bool CheckEatableType::Action() {
  // The amount goes in as it stands, counted from 1: an amount of 3 reads the entry at index 2.
  // Subtracting here would shift each level by one.
  const auto entry = _envModel->Environment().AtLevel(_maximalLevel->Primary().Amount());
  // A new food kind needs a case here, a port in the class and an Output line in Reflect.
  switch (entry->EatableTarget()) {
    case Models::EatableType::Berry: Berry.Invoke(); break;
    case Models::EatableType::Flowers: Flowers.Invoke(); break;
    case Models::EatableType::Trees: Trees.Invoke(); break;
    case Models::EatableType::Victims: Victims.Invoke(); break;
    case Models::EatableType::Eggs: Eggs.Invoke(); break;
  }
  // A number outside the kinds (set by code; files refuse it) picks no branch.
  return true;
}

void CheckEatableType::Reflect(Vorn::Core::Base::NodeBuilder<CheckEatableType>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_maximalLevel", &CheckEatableType::_maximalLevel).Private();
  t.Field("_envModel", &CheckEatableType::_envModel).Private();
  t.Output<&CheckEatableType::Berry>("Berry");
  t.Output<&CheckEatableType::Flowers>("Flowers");
  t.Output<&CheckEatableType::Trees>("Trees");
  t.Output<&CheckEatableType::Victims>("Victims");
  t.Output<&CheckEatableType::Eggs>("Eggs");
}

}  // namespace Game::Brumo::Actions
