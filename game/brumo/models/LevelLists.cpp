// The two level-indexed configuration lists: entry lookup by creature level and the checks
// of their authored entries.
#include <stdexcept>
#include <string>

#include "engine/reflection/SettingsCheck.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"

namespace Game::Brumo::Models {

namespace {

using Vorn::Engine::Reflection::SettingProblem;

template <class List>
std::shared_ptr<typename List::Record> EntryOfLevel(const List& list, std::int32_t amount, const char* what) {
  const auto data = list.Data();
  const auto& entries = *data;
  if (amount < 1 || static_cast<std::size_t>(amount) > entries.size()) {
    throw std::out_of_range(list.Name() + ": level " + std::to_string(amount) + " has no entry in the " + what + " (" +
                            std::to_string(entries.size()) + " entries, levels 1 to " + std::to_string(entries.size()) +
                            ")");
  }
  const auto& entry = entries[static_cast<std::size_t>(amount - 1)];
  if (!entry) {
    throw std::out_of_range(list.Name() + ": entry " + std::to_string(amount - 1) + " (level " +
                            std::to_string(amount) + ") of the " + what + " is empty");
  }
  return entry;
}

// The list the asset holds, also when it is immutable (whose Data() hands out copies), so a
// refused entry is put right in the asset itself.
template <class List>
typename List::List& HeldEntries(List& list) {
  const bool wasImmutable = list.immutable;
  list.immutable = false;
  auto held = list.Data();
  list.immutable = wasImmutable;
  return *held;
}

std::string Entry(std::size_t i) {
  return "data[" + std::to_string(i) + "]";
}

}  // namespace

std::shared_ptr<EnvironmentModel> EnvironmentScriptableList::AtLevel(std::int32_t amount) const {
  return EntryOfLevel(*this, amount, "environment list");
}

std::shared_ptr<PlayerPrefabModel> PlayerPrefabScriptableList::AtLevel(std::int32_t amount) const {
  return EntryOfLevel(*this, amount, "creature list");
}

// Templates may be missing while the worlds are still being made; a food kind the eating
// nodes do not know would pick no branch at all, so it is refused.
void EnvironmentScriptableList::CheckSettings(std::vector<SettingProblem>& problems) {
  auto& entries = HeldEntries(*this);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i]) {
      problems.push_back({Entry(i), "an empty entry; level " + std::to_string(i + 1) + " gets the defaults"});
      entries[i] = std::make_shared<EnvironmentModel>();
      continue;
    }
    const auto food = static_cast<std::int64_t>(entries[i]->EatableTarget());
    if (!IsEatableType(food)) {
      problems.push_back(
          {Entry(i) + "._eatableTarget", std::to_string(food) + " is not a food kind (0 to 4); reset to 0 (Flowers)"});
      entries[i]->SetEatableTarget(EatableType::Flowers);
    }
  }
}

// A negative reward would take coins for a win; refused rather than paid.
void PlayerPrefabScriptableList::CheckSettings(std::vector<SettingProblem>& problems) {
  auto& entries = HeldEntries(*this);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i]) {
      problems.push_back({Entry(i), "an empty entry; level " + std::to_string(i + 1) + " gets the defaults"});
      entries[i] = std::make_shared<PlayerPrefabModel>();
      continue;
    }
    if (entries[i]->WinRewardAmount() < 0) {
      problems.push_back({Entry(i) + "._winRewardAmount",
                          std::to_string(entries[i]->WinRewardAmount()) + " is a negative reward; reset to 0"});
      entries[i]->SetWinRewardAmount(0);
    }
  }
}

void EnvironmentScriptableList::Reflect(Vorn::Engine::Reflection::TypeBuilder<EnvironmentScriptableList>& t) {
  t.Base<Vorn::Engine::Object>().With(
      Vorn::Engine::Reflection::SettingsCheck::Of<&EnvironmentScriptableList::CheckSettings>());
  ReflectAsset(t);
}

void PlayerPrefabScriptableList::Reflect(Vorn::Engine::Reflection::TypeBuilder<PlayerPrefabScriptableList>& t) {
  t.Base<Vorn::Engine::Object>().With(
      Vorn::Engine::Reflection::SettingsCheck::Of<&PlayerPrefabScriptableList::CheckSettings>());
  ReflectAsset(t);
}

}  // namespace Game::Brumo::Models
