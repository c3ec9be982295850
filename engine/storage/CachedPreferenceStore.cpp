/*
 * Answers reads from one in-memory map and notes which keys were changed, so Save can hand the
 * backend just those. Setters and DeleteKey update the map and then the notes, while DeleteAll
 * swaps the notes for a single flag. Save turns notes and flag into a PreferenceChanges for Commit
 * and forgets them only after Commit succeeds.
 */
#include "engine/storage/CachedPreferenceStore.h"

#include <utility>

#include "engine/Log.h"

namespace Vorn::Engine {

bool CachedPreferenceStore::Accepts(std::string_view key, std::string_view operation) const {
  if (!key.empty()) return true;
  Log::Error(std::string("Preference store: ").append(operation).append(" refused: the key is empty"));
  return false;
}

void CachedPreferenceStore::MarkChanged(std::string_view key) {
  // The set's transparent comparison looks up a string_view directly, so a std::string is built
  // only for a key not yet noted.
  if (_changedKeys.find(key) == _changedKeys.end()) _changedKeys.emplace(key);
}

std::string CachedPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!Accepts(key, "GetString")) return std::string(defaultValue);
  auto found = _values.find(key);
  if (found == _values.end()) return std::string(defaultValue);
  if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
  return std::string(defaultValue);
}

std::int32_t CachedPreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  if (!Accepts(key, "GetInt")) return defaultValue;
  auto found = _values.find(key);
  if (found == _values.end()) return defaultValue;
  if (const auto* number = std::get_if<std::int32_t>(&found->second)) return *number;
  return defaultValue;
}

bool CachedPreferenceStore::HasKey(std::string_view key) const {
  if (!Accepts(key, "HasKey")) return false;
  return _values.find(key) != _values.end();
}

bool CachedPreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!Accepts(key, "SetString")) return false;
  auto found = _values.find(key);
  if (found == _values.end()) {
    _values.emplace(std::string(key), std::string(value));
  } else {
    found->second = std::string(value);
  }
  MarkChanged(key);
  return true;
}

bool CachedPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  if (!Accepts(key, "SetInt")) return false;
  auto found = _values.find(key);
  if (found == _values.end()) {
    _values.emplace(std::string(key), value);
  } else {
    found->second = value;
  }
  MarkChanged(key);
  return true;
}

bool CachedPreferenceStore::DeleteKey(std::string_view key) {
  if (!Accepts(key, "DeleteKey")) return false;
  auto found = _values.find(key);
  // An absent key returns before it is noted, so deleting it adds no pending change.
  if (found == _values.end()) return true;
  _values.erase(found);
  // After a DeleteAll the durable copy is cleared anyway, so the key need not be named.
  if (_deletedAll) {
    // After DeleteAll, SetInt("a", 1) and DeleteKey("a"), only the flag is left and PendingChanges
    // returns 1.
    auto changed = _changedKeys.find(key);
    if (changed != _changedKeys.end()) _changedKeys.erase(changed);
  } else {
    MarkChanged(key);
  }
  return true;
}

void CachedPreferenceStore::DeleteAll() {
  _values.clear();
  // The flag covers keys noted earlier; keys set from here on are noted anew.
  _changedKeys.clear();
  _deletedAll = true;
}

bool CachedPreferenceStore::Save() {
  PreferenceChanges changes;
  changes.deleteAll = _deletedAll;
  changes.writes.reserve(_changedKeys.size());
  for (const auto& key : _changedKeys) {
    auto found = _values.find(key);
    // Each write borrows its key from _changedKeys and its value from _values, so neither may
    // change until Commit returns. A noted key missing from _values was deleted and goes out as
    // null.
    changes.writes.push_back({key, found == _values.end() ? nullptr : &found->second});
  }
  if (!Commit(changes)) return false;
  _changedKeys.clear();
  _deletedAll = false;
  return true;
}

std::size_t CachedPreferenceStore::PendingChanges() const {
  return _changedKeys.size() + (_deletedAll ? 1 : 0);
}

void CachedPreferenceStore::ResetValues(PreferenceMap values) {
  _values = std::move(values);
  _changedKeys.clear();
  _deletedAll = false;
}

}  // namespace Vorn::Engine
