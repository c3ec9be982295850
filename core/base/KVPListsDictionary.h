#pragma once
// A dictionary kept as two parallel lists, so that it stores as two plain arrays. Used by
// components to keep their interface-typed fields (by field name) across storing.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Object.h"

namespace Vorn::Core::Base {

namespace Detail {
template <class T>
std::string TextForm(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else {
    std::ostringstream out;
    out << value;
    return out.str();
  }
}
}  // namespace Detail

// The key-not-found error of the indexer; its message is the key's text form.
class KeyNotFoundError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

template <class TKey, class TValue>
class KVPListsDictionary {
 public:
  std::vector<TKey> keys;
  std::vector<TValue> values;

  std::vector<TKey> Keys() const { return keys; }
  std::vector<TValue> Values() const { return values; }
  std::size_t Count() const { return keys.size(); }

  const TValue& operator[](const TKey& key) const {
    const auto i = IndexOf(key);
    if (!i) throw KeyNotFoundError(Detail::TextForm(key));
    return values[*i];
  }
  // Replaces the value of an existing key in place, otherwise adds the pair at the end.
  void Set(const TKey& key, TValue value) {
    if (const auto i = IndexOf(key)) {
      values[*i] = std::move(value);
    } else {
      Add(key, std::move(value));
    }
  }

  void SetKeyAt(std::ptrdiff_t i, const TKey& key) {
    CheckBounds(i);
    CheckDuplicate(key);
    keys[static_cast<std::size_t>(i)] = key;
  }
  const TKey& GetKeyAt(std::ptrdiff_t i) const {
    CheckBounds(i);
    return keys[static_cast<std::size_t>(i)];
  }
  const TValue& GetValueAt(std::ptrdiff_t i) const {
    CheckBounds(i);
    return values[static_cast<std::size_t>(i)];
  }
  std::pair<TKey, TValue> GetPairAt(std::ptrdiff_t i) const {
    CheckBounds(i);
    return {keys[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]};
  }

  void Clear() {
    keys.clear();
    values.clear();
  }
  void Insert(std::ptrdiff_t i, const TKey& key, TValue value) {
    CheckDuplicate(key);
    if (i < 0 || static_cast<std::size_t>(i) > Paired()) throw std::out_of_range("i");
    keys.insert(keys.begin() + i, key);
    values.insert(values.begin() + i, std::move(value));
  }
  void Insert(const TKey& key, TValue value) { Insert(0, key, std::move(value)); }
  void Add(const TKey& key, TValue value) { Insert(static_cast<std::ptrdiff_t>(Count()), key, std::move(value)); }
  void Remove(const TKey& key) {
    if (const auto i = IndexOf(key)) RemoveAt(static_cast<std::ptrdiff_t>(*i));
  }
  void RemoveAt(std::ptrdiff_t i) {
    CheckBounds(i);
    keys.erase(keys.begin() + i);
    values.erase(values.begin() + i);
  }
  bool TryGetValue(const TKey& key, TValue& value) const {
    if (const auto i = IndexOf(key)) {
      value = values[*i];
      return true;
    }
    value = TValue{};
    return false;
  }
  bool ContainsKey(const TKey& key) const { return IndexOf(key).has_value(); }
  bool ContainsValue(const TValue& value) const {
    for (const auto& v : values) {
      if (v == value) return true;
    }
    return false;
  }

  // Enumeration yields the (key, value) pairs in index order.
  class Iterator {
   public:
    Iterator(const KVPListsDictionary* d, std::size_t i) : _d(d), _i(i) {}
    std::pair<const TKey&, const TValue&> operator*() const { return {_d->keys[_i], _d->values[_i]}; }
    Iterator& operator++() {
      ++_i;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return _i != o._i; }

   private:
    const KVPListsDictionary* _d;
    std::size_t _i;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Paired()); }

 private:
  // The lists are public so that they store as two arrays, and stored data may give them
  // different lengths; only indices present in both are pairs, so nothing reads past
  // either list.
  std::size_t Paired() const { return std::min(keys.size(), values.size()); }
  std::optional<std::size_t> IndexOf(const TKey& key) const {
    for (std::size_t i = 0; i < Paired(); ++i) {
      if (keys[i] == key) return i;
    }
    return std::nullopt;
  }
  void CheckBounds(std::ptrdiff_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= Paired()) throw std::out_of_range("i");
  }
  void CheckDuplicate(const TKey& key) const {
    if (IndexOf(key)) {
      throw std::invalid_argument("There's already a key `" + Detail::TextForm(key) + "` defined in the dictionary");
    }
  }
};

// Field name to engine object.
class StrObjDictionary : public KVPListsDictionary<std::string, Engine::Ref<Engine::Object>> {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<StrObjDictionary>& t);
};

// Field name to the Base64 text of an encoded value.
class StrStrDictionary : public KVPListsDictionary<std::string, std::string> {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<StrStrDictionary>& t);
};

}  // namespace Vorn::Core::Base
