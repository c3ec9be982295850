#pragma once
// The premium-egg asset: the operations that put and remove eggs on board placeholders,
// raise the premium-egg level and count the eggs still to receive, announced through two
// inspector event lists. The holders relay the announcements into graphs. The operations
// change the held record in place (also when the asset is immutable), so every holder and
// the next save see the same state.

#include <cstdint>
#include <vector>

#include "core/orm/ScriptableModel.h"
#include "engine/events/EventList.h"
#include "engine/reflection/SettingsCheck.h"
#include "game/brumo/models/PremialEggModel.h"

namespace Game::Brumo::Models {

class PremialEggScriptableModel final : public Vorn::Core::Packages::ScriptableORM::ScriptableModel<PremialEggModel> {
 public:
  using ScriptableModel::ScriptableModel;

  Vorn::Engine::EventList<> onLevelChanged;
  Vorn::Engine::EventList<> onEggListChanged;

  // avaliableEggs > 0.
  bool avaliableEgg() const { return HeldRecord()->avaliableEggs > 0; }
  // The eggsOnMap list itself: one entry per board placeholder, never resized here.
  const std::vector<std::int32_t>& eggList() const { return HeldRecord()->eggsOnMap; }

  // eggsOnMap[idx] = type, then onEggListChanged. std::out_of_range outside the list.
  void PutEgg(std::int32_t idx, std::int32_t type);
  // eggsOnMap[idx] = -1, then onEggListChanged (also when there was no egg).
  void RemoveEgg(std::int32_t idx);
  // Whether placeholder idx holds an egg of either kind.
  bool HasEgg(std::int32_t idx) const;
  // With c = level + 1: when lastLevel < c and c >= minimalLevel, lastLevel = c and
  // onLevelChanged; otherwise nothing. Never lowers lastLevel.
  void SetNewLevel(std::int32_t level);
  // avaliableEggs += count, without an event; a negative count may take it below 0.
  void AddAvaliableEgg(std::int32_t count);
  bool IsFirstAvailableLevel() const;

  // Loading checks the stored state against the board the asset was authored for; see Load.
  bool Load() override;

  // An authored eggsOnMap entry that is no egg kind (-1 none, 0 bonus, 1 regular) is
  // reported and the slot starts without an egg.
  void CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems);

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<PremialEggScriptableModel>& t);

 protected:
  void OnLoad() override;

 private:
  std::int32_t& Entry(std::int32_t idx, const char* operation) const;

  // The number of placeholders the held list had before the load: the board's size.
  std::size_t _slotsBeforeLoad = 0;
};

}  // namespace Game::Brumo::Models
