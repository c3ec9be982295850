#pragma once
// A creature's evolution in one level run: points collected towards the next level, and
// the level. Every gain is reported (PointsChanged, then onPointsChanged with the amount)
// before the level check; enough points raise the level by as many levels as they fill
// (LevelChanged, then onLevelChanged) and leave the remainder. Nothing is stored between
// runs: every run starts from the authored level and points.

#include <cstdint>
#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"

namespace Vorn::EvolutionSystem::Components {

class EvolutionDataComponent final : public Core::Base::CoreComponent {
 public:
  std::int32_t currentLevel = 1;
  std::int32_t currentLevelPoints = 0;
  // Points per level; 1 or more.
  std::int32_t pointsForNextLevel = 5;
  Engine::EventList<std::int32_t> onPointsChanged;
  Engine::EventList<> onLevelChanged;
  Core::Base::OutputCorePort PointsChanged;
  Core::Base::OutputCorePort LevelChanged;

  // currentLevelPoints += value, then the points-changed step with value.
  void AddPoints(std::int32_t value);
  // One point.
  void SimpleEvolution();
  // Exactly what the next level still needs, so the level rises by one.
  void FastEvolution();
  // The points-changed step for `value` gained (already added): PointsChanged, then
  // onPointsChanged with it, then the level check.
  void PointsChangedStep(std::int32_t value);

  // currentLevelPoints over pointsForNextLevel, the share of the next level reached.
  float Progress() const;

  static void Reflect(Core::Base::NodeBuilder<EvolutionDataComponent>& t);

 private:
  void LevelCheck();
  // False, with an error naming the component, when pointsForNextLevel was set below 1
  // since the file was read: no level can be counted from it.
  bool HasLevelSize() const;
};

}  // namespace Vorn::EvolutionSystem::Components
