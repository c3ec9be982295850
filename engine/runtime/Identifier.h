#pragma once
// An identifier text held as a 16-byte value. Graphs give every node and port a fresh
// version-4 GUID, stored in files as its 36-character text; in memory such an identifier
// is its 128 bits, so it costs no allocation and compares in two words. Any other text
// (an id written by hand, one from elsewhere, the empty one) is kept as it is, so every
// text reads back exactly as it was given.

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Vorn::Engine {

class Identifier {
 public:
  // The empty identifier.
  Identifier() = default;
  // The identifier of `text`, whatever it holds.
  explicit Identifier(std::string_view text);
  Identifier(const Identifier& other) : _hi(other._hi), _lo(other._lo) { Retain(); }
  Identifier(Identifier&& other) noexcept : _hi(other._hi), _lo(other._lo) { other._hi = other._lo = 0; }
  Identifier& operator=(const Identifier& other);
  Identifier& operator=(Identifier&& other) noexcept;
  ~Identifier() { Release(); }

  // A fresh random version-4 GUID, without making its text.
  static Identifier New();

  bool Empty() const { return _hi == 0 && _lo == 0; }
  // Whether it is a version-4 GUID in the canonical lower-case text form.
  bool IsGuid() const { return ((_hi >> 12) & 0xF) == 4; }
  // The text it stands for.
  std::string Text() const;
  // The length of that text, without making it.
  std::size_t Size() const;

  bool operator==(const Identifier& other) const;
  // Compares with a text without making its own.
  bool operator==(std::string_view text) const;
  std::size_t Hash() const;

 private:
  // A text that is not a canonical version-4 GUID: shared between copies.
  struct Shared {
    std::atomic<std::uint32_t> refs;
    std::uint32_t size;
    char* Chars() { return reinterpret_cast<char*>(this + 1); }
    const char* Chars() const { return reinterpret_cast<const char*>(this + 1); }
  };
  // The high word of an identifier holding a Shared text (its version nibble is not 4).
  static constexpr std::uint64_t SharedTag = 1;

  bool HoldsShared() const { return _hi == SharedTag; }
  Shared* SharedText() const { return reinterpret_cast<Shared*>(static_cast<std::uintptr_t>(_lo)); }
  void Retain() const {
    if (HoldsShared()) SharedText()->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void Release();

  // For a GUID: the first 16 and the last 16 hexadecimal digits. For a Shared text:
  // SharedTag and the pointer.
  std::uint64_t _hi = 0;
  std::uint64_t _lo = 0;
};

// For test messages and log lines.
std::ostream& operator<<(std::ostream& out, const Identifier& id);

}  // namespace Vorn::Engine

template <>
struct std::hash<Vorn::Engine::Identifier> {
  std::size_t operator()(const Vorn::Engine::Identifier& id) const noexcept { return id.Hash(); }
};
