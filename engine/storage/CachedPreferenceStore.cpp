/*
 * Serves reads and writes from a map in memory and gathers changed keys until Save hands them to
 * the backend's Commit as one batch. The setters mark keys, DeleteAll replaces the marks by a
 * single flag, and Save clears both once Commit succeeds. A backend loads its durable values
 * through ResetValues, which drops whatever was pending. Calls that take a single key refuse an
 * empty one through Accepts.
 */
#include "engine/storage/CachedPreferenceStore.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Log.h"

namespace Vorn::Engine {

namespace {

// How many keys a log line names before it gives a count of the rest.
constexpr std::size_t NamedKeys = 5;

}  // namespace

bool CachedPreferenceStore::Accepts(std::string_view key, std::string_view operation) const {
  if (!key.empty()) return true;
  Log::Error(std::string("Preference store: ").append(operation).append(" refused: the key is empty"));
  return false;
}

void CachedPreferenceStore::MarkChanged(std::string_view key) {
  if (_changedKeys.find(key) == _changedKeys.end()) _changedKeys.emplace(key);
}

std::string CachedPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!Accepts(key, "GetString")) return std::string(defaultValue);
  auto found = _values.find(key);
  if (found == _values.end()) return std::string(defaultValue);
  // A value of the other kind reads as the default; nothing is converted.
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

PreferenceStore::Kind CachedPreferenceStore::KindOf(std::string_view key) const {
  if (!Accepts(key, "KindOf")) return Kind::None;
  auto found = _values.find(key);
  if (found == _values.end()) return Kind::None;
  return std::holds_alternative<std::int32_t>(found->second) ? Kind::Integer : Kind::String;
}

std::vector<std::string> CachedPreferenceStore::KeysStartingWith(std::string_view prefix) const {
  std::vector<std::string> keys;
  // The map is sorted, so keys sharing the prefix stand together from lower_bound on. An empty
  // prefix lists every key.
  for (auto it = _values.lower_bound(prefix); it != _values.end() && it->first.starts_with(prefix); ++it) {
    keys.push_back(it->first);
  }
  return keys;
}

bool CachedPreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!Accepts(key, "SetString")) return false;
  auto found = _values.find(key);
  if (found == _values.end()) {
    _values.emplace(std::string(key), std::string(value));
  } else {
    found->second = std::string(value);
  }
  // Marked even when the value is the same as before, so the next Save writes it again.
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
  // Done before the lookup, so the lines go even when the key holds no value.
  DropAnnouncement(key);
  auto found = _values.find(key);
  // Deleting an absent key succeeds and marks nothing new. A key set and then deleted between two
  // Saves does stay marked, and reaches Commit with a null value.
  if (found == _values.end()) return true;
  _values.erase(found);
  // After a DeleteAll the durable copy is cleared anyway, so the key need not be named.
  if (_deletedAll) {
    auto changed = _changedKeys.find(key);
    if (changed != _changedKeys.end()) _changedKeys.erase(changed);
  } else {
    MarkChanged(key);
  }
  return true;
}

void CachedPreferenceStore::DeleteAll() {
  _values.clear();
  // The flag covers the earlier marks; keys set from now on are marked anew and written after the
  // clearing.
  _changedKeys.clear();
  _announcements.clear();
  _deletedAll = true;
}

void CachedPreferenceStore::AnnounceWhenDurable(std::string_view key, std::string line) {
  if (!Accepts(key, "AnnounceWhenDurable")) return;
  // The same line for the same key is kept once, while different lines for one key are all kept.
  auto same = std::find_if(_announcements.begin(), _announcements.end(),
                           [&](const auto& entry) { return entry.first == key && entry.second == line; });
  if (same == _announcements.end()) _announcements.emplace_back(std::string(key), std::move(line));
}

void CachedPreferenceStore::DropAnnouncement(std::string_view key) {
  std::erase_if(_announcements, [&](const auto& entry) { return entry.first == key; });
}

std::string CachedPreferenceStore::Waiting() const {
  const std::size_t pending = PendingChanges();
  std::string text =
      std::to_string(pending) + (pending == 1 ? " change waits" : " changes wait") + " for the next save";
  std::size_t named = 0;
  if (_deletedAll) {
    text += ": deleting every key";
    // The deletion takes one of the five places, so at most four keys follow it: with seven
    // changed keys there are eight changes, and the text ends in "and 3 more".
    ++named;
  }
  for (const auto& key : _changedKeys) {
    if (named == NamedKeys) break;
    text += named == 0 ? ": " : ", ";
    text += key;
    ++named;
  }
  if (pending > named) text += " and " + std::to_string(pending - named) + " more";
  return text;
}

bool CachedPreferenceStore::Save() {
  PreferenceChanges changes;
  changes.deleteAll = _deletedAll;
  changes.writes.reserve(_changedKeys.size());
  for (const auto& key : _changedKeys) {
    auto found = _values.find(key);
    // The batch holds views into _changedKeys and pointers into _values, so it is valid only while
    // neither changes; a backend must copy what it keeps.
    changes.writes.push_back({key, found == _values.end() ? nullptr : &found->second});
  }
  std::string failure;
  // Called even when nothing is pending. On failure the marks stay, so the next Save offers the
  // same keys again with their values of that time.
  if (!Commit(changes, failure)) {
    ++_failedSaves;
    // A Save retried every frame would log every frame; the first failure of a run of
    // them, and a change of reason, say all there is to say.
    if (failure != _lastFailure) {
      Log::Error("Preference store: " + failure + "; nothing of it was written, and " + Waiting());
      _lastFailure = std::move(failure);
    }
    return false;
  }
  if (_failedSaves > 0) {
    Log::Info("Preference store: saved after " + std::to_string(_failedSaves) + " failed " +
              (_failedSaves == 1 ? "attempt" : "attempts"));
  }
  _failedSaves = 0;
  // Forgetting the reason lets the same failure be logged again after a success.
  _lastFailure.clear();
  _changedKeys.clear();
  _deletedAll = false;
  // Taken first: a line's log sink may write to the store again.
  auto announcements = std::move(_announcements);
  // A moved-from vector has no promised content, hence the explicit clear. Lines announced while
  // these are logged wait for the next Save.
  _announcements.clear();
  for (const auto& entry : announcements) Log::Info(entry.second);
  return true;
}

std::size_t CachedPreferenceStore::PendingChanges() const {
  return _changedKeys.size() + (_deletedAll ? 1 : 0);
}

void CachedPreferenceStore::ResetValues(PreferenceMap values) {
  _values = std::move(values);
  _changedKeys.clear();
  _deletedAll = false;
  // The failed-save count and the last reason are left as they were.
  _announcements.clear();
}

}  // namespace Vorn::Engine
