#pragma once
// The level a scene reports: what its start and finish events send. Settings of the scene;
// the level-end actions overwrite levelName, levelNumber and, when asked, levelTime before
// a report runs.

#include <cstdint>
#include <string>

#include "analytics/types/Vocabulary.h"
#include "core/base/CoreComponent.h"
#include "engine/reflection/SettingsCheck.h"

namespace Vorn::KelvoAnalytics::Components {

class LevelAnalyticsData final : public Core::Base::CoreComponent {
 public:
  // Sent only when above 0.
  std::int32_t levelNumber = 0;
  // Sent only when not empty.
  std::string levelName;
  Types::LevelDifficult levelDifficult = Types::LevelDifficult::normal;
  Types::LevelType levelType = Types::LevelType::normal;
  std::int32_t levelLoop = 1;
  bool levelRandom = false;
  Types::LevelResult levelResult = Types::LevelResult::win;
  std::int32_t levelProgress = 0;
  std::int32_t continues = 0;
  // Seconds; above 0 it replaces the measured time.
  std::int32_t levelTime = 0;

  static void Reflect(Core::Base::NodeBuilder<LevelAnalyticsData>& t);

 private:
  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
};

}  // namespace Vorn::KelvoAnalytics::Components
