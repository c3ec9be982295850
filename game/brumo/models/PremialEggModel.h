#pragma once
// The premium-egg state: which board placeholders hold an egg, how many regular eggs the
// player may still receive, and the premium-egg level that follows merges from a threshold
// up. Plain fields; PremialEggScriptableModel's operations change them and announce it.

#include <cstdint>
#include <vector>

#include "core/orm/Model.h"

namespace Game::Brumo::Models {

class PremialEggModel : public Vorn::Core::Packages::ScriptableORM::Model {
 public:
  // Values of an eggsOnMap entry.
  static constexpr std::int32_t NoEgg = -1;
  static constexpr std::int32_t BonusEgg = 0;
  static constexpr std::int32_t RegularEgg = 1;

  // Only SetNewLevel raises it.
  std::int32_t lastLevel = 1;
  // From this level on, lastLevel follows merges.
  std::int32_t minimalLevel = 10;
  std::int32_t avaliableEggs = 0;
  // One entry per board placeholder index: NoEgg, RegularEgg (it holds a creature) or BonusEgg.
  std::vector<std::int32_t> eggsOnMap;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<PremialEggModel>& t);
};

}  // namespace Game::Brumo::Models
