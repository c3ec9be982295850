/*
 * Plays the durable side of the cached store with a second map, _saved, which changes only in
 * Commit. Restart builds a new store from _saved, so changes not yet saved are left behind.
 */
#include "engine/storage/MemoryPreferenceStore.h"

#include <utility>

namespace Vorn::Engine {

MemoryPreferenceStore::MemoryPreferenceStore(PreferenceMap saved) : _saved(std::move(saved)) {
  ResetValues(_saved);
}

std::unique_ptr<MemoryPreferenceStore> MemoryPreferenceStore::Restart() const {
  return std::make_unique<MemoryPreferenceStore>(_saved);
}

bool MemoryPreferenceStore::Commit(const PreferenceChanges& changes, std::string& failure) {
  if (_failSaves) {
    // Refused before _saved is touched, so nothing is half written.
    failure = "Save to memory failed: saving is switched off for this in-memory store";
    return false;
  }
  // Clearing comes first, so keys set after a DeleteAll survive it.
  if (changes.deleteAll) _saved.clear();
  for (const auto& write : changes.writes) {
    auto found = _saved.find(write.key);
    if (write.value == nullptr) {
      if (found != _saved.end()) _saved.erase(found);
    } else if (found == _saved.end()) {
      _saved.emplace(std::string(write.key), *write.value);
    } else {
      found->second = *write.value;
    }
  }
  ++_saveCount;
  return true;
}

}  // namespace Vorn::Engine
