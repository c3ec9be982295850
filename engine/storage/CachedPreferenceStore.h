#pragma once
// The part every backend shares: the whole store held in memory for reads and writes,
// the set of keys changed since the last Save, the lines announced for after it, and the
// report of failed Saves. A backend only says how a set of changes becomes durable
// (Commit).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/PreferenceStore.h"

namespace Vorn::Engine {

using PreferenceValue = std::variant<std::int32_t, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// What one Save must make durable: first a DeleteAll if one happened, then each changed
// key with its current value, or none when the key was deleted.
struct PreferenceChanges {
  struct Write {
    std::string_view key;
    const PreferenceValue* value;  // null: the key was deleted
  };
  bool deleteAll = false;
  std::vector<Write> writes;

  bool Empty() const { return !deleteAll && writes.empty(); }
};

class CachedPreferenceStore : public PreferenceStore {
 public:
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  bool HasKey(std::string_view key) const override;
  Kind KindOf(std::string_view key) const override;
  std::vector<std::string> KeysStartingWith(std::string_view prefix) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool SetInt(std::string_view key, std::int32_t value) override;
  bool DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;
  std::size_t PendingChanges() const override;
  void AnnounceWhenDurable(std::string_view key, std::string line) override;

  // Saves that failed since the last one that succeeded.
  std::size_t FailedSaves() const { return _failedSaves; }

  // Every key and value as readers see them now.
  const PreferenceMap& Values() const { return _values; }

 protected:
  CachedPreferenceStore() = default;
  // The values that were durable when the store opened; nothing is pending after this.
  void ResetValues(PreferenceMap values);
  // Makes the changes durable as one whole; false when nothing of them was, with
  // `failure` saying where and why ("Save to /…/preferences.sqlite failed: disk I/O
  // error"). The base logs it; see Save.
  virtual bool Commit(const PreferenceChanges& changes, std::string& failure) = 0;

 private:
  bool Accepts(std::string_view key, std::string_view operation) const;
  void MarkChanged(std::string_view key);
  void DropAnnouncement(std::string_view key);
  // "3 changes wait for the next save: STORAGE_Board, STORAGE_Coins, LaunchCounter".
  std::string Waiting() const;

  PreferenceMap _values;
  std::set<std::string, std::less<>> _changedKeys;
  bool _deletedAll = false;
  // Lines for after the next successful Save, in the order they were first announced.
  std::vector<std::pair<std::string, std::string>> _announcements;
  std::size_t _failedSaves = 0;
  std::string _lastFailure;  // what the last failed Save logged, to log a repeat once
};

}  // namespace Vorn::Engine
