/*
 * Counts points and turns filled levels into level-ups. AddPoints and FastEvolution change the
 * points first, then pass the gain to PointsChangedStep, which reports it and ends in LevelCheck.
 * Listeners of the points events run before that check, so they can see points at or above the
 * level size.
 */
#include "modules/evolution/EvolutionDataComponent.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/runtime/Log.h"

namespace Vorn::EvolutionSystem::Components {

namespace {

// Sums that would leave the 32-bit range stop at its end: a counter that wrapped would
// turn a creature's great progress into a debt.
std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void EvolutionDataComponent::AddPoints(std::int32_t value) {
  // Widened to 64 bits before adding, so the sum itself cannot overflow before Saturated clamps
  // it.
  currentLevelPoints = Saturated(std::int64_t{currentLevelPoints} + value);
  PointsChangedStep(value);
}

void EvolutionDataComponent::SimpleEvolution() {
  AddPoints(1);
}

void EvolutionDataComponent::FastEvolution() {
  const std::int32_t old = currentLevelPoints;
  currentLevelPoints = pointsForNextLevel;
  // With 3 of 5 points the reported gain is 2; the check then turns the 5 points into one level
  // and 0 left.
  PointsChangedStep(Saturated(std::int64_t{pointsForNextLevel} - old));
}

void EvolutionDataComponent::PointsChangedStep(std::int32_t value) {
  PointsChanged.Invoke();
  onPointsChanged.Invoke(value);
  LevelCheck();
}

void EvolutionDataComponent::LevelCheck() {
  // The size is tested first because the division below needs a divisor of 1 or more. Negative
  // points stop here too and stay as a debt.
  if (!HasLevelSize() || currentLevelPoints < pointsForNextLevel) return;
  // 12 points at 5 per level add 2 levels and leave 2 points. The level must be raised before the
  // remainder overwrites the points, and the events fire once however many levels were gained.
  currentLevel = Saturated(std::int64_t{currentLevel} + currentLevelPoints / pointsForNextLevel);
  currentLevelPoints %= pointsForNextLevel;
  LevelChanged.Invoke();
  onLevelChanged.Invoke();
}

bool EvolutionDataComponent::HasLevelSize() const {
  if (pointsForNextLevel >= 1) return true;
  Engine::Log::Error(Describe() + ": pointsForNextLevel is " + std::to_string(pointsForNextLevel) +
                     "; a level needs 1 point or more, so the level stays " + std::to_string(currentLevel));
  return false;
}

float EvolutionDataComponent::Progress() const {
  // Guards the division like HasLevelSize, but without logging.
  if (pointsForNextLevel < 1) return 0.0f;
  return static_cast<float>(currentLevelPoints) / static_cast<float>(pointsForNextLevel);
}

void EvolutionDataComponent::Reflect(Core::Base::NodeBuilder<EvolutionDataComponent>& t) {
  using E = EvolutionDataComponent;
  t.Base<Core::Base::CoreComponent>().Group("EvolutionSystem");
  t.Field("currentLevel", &E::currentLevel).AtLeast(1);
  t.Field("currentLevelPoints", &E::currentLevelPoints).AtLeast(0);
  t.Field("pointsForNextLevel", &E::pointsForNextLevel).AtLeast(1);
  t.Field("onPointsChanged", &E::onPointsChanged);
  t.Field("onLevelChanged", &E::onLevelChanged);
  t.Output<&E::PointsChanged>("PointsChanged");
  t.Output<&E::LevelChanged>("LevelChanged");
  t.Method<&E::AddPoints>("AddPoints");
  t.Method<&E::SimpleEvolution>("SimpleEvolution");
  t.Method<&E::FastEvolution>("FastEvolution");
}

}  // namespace Vorn::EvolutionSystem::Components
