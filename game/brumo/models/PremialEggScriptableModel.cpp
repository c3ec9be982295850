#include "game/brumo/models/PremialEggScriptableModel.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/runtime/Log.h"

namespace Game::Brumo::Models {

std::int32_t& PremialEggScriptableModel::Entry(std::int32_t idx, const char* operation) const {
  auto& eggs = HeldRecord()->eggsOnMap;
  if (idx < 0 || static_cast<std::size_t>(idx) >= eggs.size()) {
    throw std::out_of_range(Name() + ": " + operation + "(" + std::to_string(idx) +
                            ") is outside eggsOnMap, which holds " + std::to_string(eggs.size()) +
                            " entries (one per board placeholder)");
  }
  return eggs[static_cast<std::size_t>(idx)];
}

void PremialEggScriptableModel::PutEgg(std::int32_t idx, std::int32_t type) {
  Entry(idx, "PutEgg") = type;
  onEggListChanged.Invoke();
}

void PremialEggScriptableModel::RemoveEgg(std::int32_t idx) {
  Entry(idx, "RemoveEgg") = PremialEggModel::NoEgg;
  onEggListChanged.Invoke();
}

bool PremialEggScriptableModel::HasEgg(std::int32_t idx) const {
  return Entry(idx, "HasEgg") != PremialEggModel::NoEgg;
}

void PremialEggScriptableModel::SetNewLevel(std::int32_t level) {
  PremialEggModel& record = *HeldRecord();
  // Widened: the level after the largest one has no 32-bit value, and wrapping it would
  // make the premium-egg level the smallest there is.
  const std::int64_t candidate = std::int64_t{level} + 1;
  if (candidate > INT32_MAX) return;
  if (record.lastLevel < candidate && candidate >= record.minimalLevel) {
    record.lastLevel = static_cast<std::int32_t>(candidate);
    onLevelChanged.Invoke();
  }
}

void PremialEggScriptableModel::AddAvaliableEgg(std::int32_t count) {
  auto& eggs = HeldRecord()->avaliableEggs;
  // Saturates instead of wrapping: a wrapped count would hand out or take billions of eggs.
  const std::int64_t sum = std::int64_t{eggs} + count;
  eggs = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool PremialEggScriptableModel::IsFirstAvailableLevel() const {
  return HeldRecord()->lastLevel == HeldRecord()->minimalLevel;
}

bool PremialEggScriptableModel::Load() {
  _slotsBeforeLoad = HeldRecord()->eggsOnMap.size();
  return ScriptableModel::Load();
}

// Stored state from an older board, or edited by hand, is made to fit before anyone hears of
// the load: the egg operations index eggsOnMap by placeholder and never grow it, so a short
// list would fail on the last placeholders for good. Entries past the board stay, since an
// egg there may hold a creature that a larger board shows again.
void PremialEggScriptableModel::OnLoad() {
  PremialEggModel& record = *HeldRecord();
  auto& eggs = record.eggsOnMap;
  if (_slotsBeforeLoad > 0 && eggs.size() < _slotsBeforeLoad) {
    Vorn::Engine::Log::Warning(Name() + ": stored eggsOnMap has " + std::to_string(eggs.size()) + " entries for " +
                               std::to_string(_slotsBeforeLoad) + " board placeholders; entries " +
                               std::to_string(eggs.size()) + " to " + std::to_string(_slotsBeforeLoad - 1) +
                               " read as no egg (-1)");
    eggs.resize(_slotsBeforeLoad, PremialEggModel::NoEgg);
  }
  // Kept, as restoring shows any other value as an egg of the template's kind, but said:
  // neither the hatchery nor the board ever stores one.
  for (std::size_t i = 0; i < eggs.size(); ++i) {
    const std::int32_t kind = eggs[i];
    if (kind == PremialEggModel::NoEgg || kind == PremialEggModel::BonusEgg || kind == PremialEggModel::RegularEgg)
      continue;
    Vorn::Engine::Log::Warning(Name() + ": stored eggsOnMap entry " + std::to_string(i) + " holds egg kind " +
                               std::to_string(kind) + ", neither a regular (1) nor a bonus egg (0); it shows as " +
                               "the egg template is");
  }
  if (record.lastLevel < 1) {
    Vorn::Engine::Log::Warning(Name() + ": stored lastLevel " + std::to_string(record.lastLevel) +
                               " is below level 1; reset to 1");
    record.lastLevel = 1;
  }
}

void PremialEggScriptableModel::CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems) {
  auto& eggs = HeldRecord()->eggsOnMap;
  for (std::size_t i = 0; i < eggs.size(); ++i) {
    if (eggs[i] >= PremialEggModel::NoEgg && eggs[i] <= PremialEggModel::RegularEgg) continue;
    problems.push_back({"data.eggsOnMap[" + std::to_string(i) + "]",
                        "slot " + std::to_string(i) + " holds " + std::to_string(eggs[i]) +
                            ", which is no egg kind (-1 none, 0 bonus, 1 regular); the slot starts without an egg"});
    eggs[i] = PremialEggModel::NoEgg;
  }
}

void PremialEggScriptableModel::Reflect(Vorn::Engine::Reflection::TypeBuilder<PremialEggScriptableModel>& t) {
  t.Base<Vorn::Engine::Object>().With(
      Vorn::Engine::Reflection::SettingsCheck::Of<&PremialEggScriptableModel::CheckSettings>());
  ReflectAsset(t);
  t.Field("onLevelChanged", &PremialEggScriptableModel::onLevelChanged);
  t.Field("onEggListChanged", &PremialEggScriptableModel::onEggListChanged);
  t.Internal(&PremialEggScriptableModel::_slotsBeforeLoad);
}

}  // namespace Game::Brumo::Models
