#pragma once
// A preference store that lives in memory, for tests. It keeps apart what readers see
// and what the last Save made "durable", and counts Saves, so a test can check that
// nothing saved by itself and what a restart of the program would find.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/storage/CachedPreferenceStore.h"

namespace Vorn::Engine {

class MemoryPreferenceStore final : public CachedPreferenceStore {
 public:
  MemoryPreferenceStore() = default;
  // A store that starts with these values already saved.
  explicit MemoryPreferenceStore(PreferenceMap saved);

  // Successful Save calls so far, including those with nothing to write.
  std::size_t SaveCount() const { return _saveCount; }
  // What the last Save left durable.
  const PreferenceMap& SavedValues() const { return _saved; }
  // A new store holding only what was saved, as the next run of the program would.
  std::unique_ptr<MemoryPreferenceStore> Restart() const;

  // While set, Save fails (logs an error, returns false) as a full disk would.
  void SetFailSaves(bool fail) { _failSaves = fail; }

 protected:
  bool Commit(const PreferenceChanges& changes, std::string& failure) override;

 private:
  PreferenceMap _saved;
  std::size_t _saveCount = 0;
  bool _failSaves = false;
};

}  // namespace Vorn::Engine
