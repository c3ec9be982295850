#pragma once
// The engine's key-value preference store: strings and 32-bit integers under string keys,
// with an explicit Save. Game code and data assets read and write it on the main thread;
// the application decides when to Save. Backends: SqlitePreferenceStore (the default,
// a file in the user's data directory) and MemoryPreferenceStore (tests).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn::Engine {

// One value per key, typed: setting a string under a key that holds an integer replaces
// the integer, and reading a key as the type it does not hold returns the default.
// Every change is visible to readers at once and reaches durable storage only at Save.
// An empty key is refused: the call logs an error and changes nothing (a read returns
// the default). Keys and string values are byte strings; any bytes, NUL included, are
// kept as given.
class PreferenceStore {
 public:
  enum class Kind { None, Integer, String };

  virtual ~PreferenceStore() = default;

  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
  // Whether the key holds a value of either type.
  virtual bool HasKey(std::string_view key) const = 0;
  // Which type the key holds, None when it is absent.
  virtual Kind KindOf(std::string_view key) const = 0;
  // Every key that begins with `prefix`, in byte order.
  virtual std::vector<std::string> KeysStartingWith(std::string_view prefix) const = 0;

  // Each returns false when the key is refused.
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
  // Returns false when the key is refused; deleting an absent key is no error.
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Writes every change since the last Save to durable storage, all or nothing. On
  // failure it logs, returns false and keeps the changes for the next Save. A run of
  // failures for one reason logs once, so a Save retried every frame does not flood.
  virtual bool Save() = 0;

  // Logs `line` (information) once the key's current value has reached durable storage,
  // right after the Save that carries it; several lines for one key before that Save
  // give one. Deleting the key drops the line. Writers use it to say "saved" only for
  // what a kill can no longer take.
  virtual void AnnounceWhenDurable(std::string_view key, std::string line) = 0;

  // Changes made since the last successful Save (each changed key once, a DeleteAll once).
  virtual std::size_t PendingChanges() const = 0;
};

}  // namespace Vorn::Engine
