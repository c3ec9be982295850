/*
 * Packs a canonical version-4 GUID text into two 64-bit words and puts any other non-empty text in
 * a reference-counted heap block. The high word tells them apart: a GUID has 4 in its version
 * digit, the tag value has 0 there, and two zero words mean empty. Reading, comparing and hashing
 * depend on that state, and copies share one block until the last holder releases it.
 */
#include "engine/runtime/Identifier.h"

#include <cstring>
#include <new>
#include <ostream>
#include <random>

namespace Vorn::Engine {

namespace {

constexpr char Hex[] = "0123456789abcdef";
// Where the hyphens of the 36-character form stand.
constexpr bool IsHyphenAt(std::size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The two words of a canonical lower-case GUID text, or false.
bool ParseGuid(std::string_view text, std::uint64_t& hi, std::uint64_t& lo) {
  if (text.size() != 36) return false;
  std::uint64_t words[2] = {0, 0};
  int nibble = 0;
  for (std::size_t i = 0; i < 36; ++i) {
    if (IsHyphenAt(i)) {
      if (text[i] != '-') return false;
      continue;
    }
    const int value = HexValue(text[i]);
    if (value < 0) return false;
    // The first 16 digits shift into words[0] and the rest into words[1]; digit 16, at text index
    // 19, is the first in the second word.
    words[nibble / 16] = (words[nibble / 16] << 4) | static_cast<std::uint64_t>(value);
    ++nibble;
  }
  hi = words[0];
  lo = words[1];
  return true;
}

}  // namespace

Identifier::Identifier(std::string_view text) {
  if (text.empty()) return;
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  // Bits 12 to 15 of the high word are the digit at text index 14. Requiring 4 there sends the
  // all-zero GUID to the text branch, so it can't be mistaken for the empty identifier.
  if (ParseGuid(text, hi, lo) && ((hi >> 12) & 0xF) == 4) {
    _hi = hi;
    _lo = lo;
    return;
  }
  // One block holds the header and then the characters, with no terminator, so every read needs
  // the stored size.
  void* memory = ::operator new(sizeof(Shared) + text.size());
  auto* shared = new (memory) Shared{{1}, static_cast<std::uint32_t>(text.size())};
  std::memcpy(shared->Chars(), text.data(), text.size());
  _hi = SharedTag;
  _lo = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(shared));
}

Identifier& Identifier::operator=(const Identifier& other) {
  if (this != &other) {
    other.Retain();
    Release();
    _hi = other._hi;
    _lo = other._lo;
  }
  return *this;
}

Identifier& Identifier::operator=(Identifier&& other) noexcept {
  if (this != &other) {
    Release();
    _hi = other._hi;
    _lo = other._lo;
    // The reference moved over without touching the count; zeroing the source keeps its destructor
    // from dropping it a second time.
    other._hi = other._lo = 0;
  }
  return *this;
}

void Identifier::Release() {
  if (HoldsShared()) {
    Shared* shared = SharedText();
    // fetch_sub returns the count before the drop, so 1 means this was the last holder and the
    // block can go.
    if (shared->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      shared->~Shared();
      ::operator delete(shared);
    }
  }
  _hi = _lo = 0;
}

Identifier Identifier::New() {
  // Independent of the seeded shared generator: identifiers must stay unique even when two
  // runs replay the same seed.
  thread_local std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    return std::mt19937_64(seq);
  }()};
  Identifier id;
  // Version 4, variant 1, as random identifiers conventionally are.
  id._hi = (engine() & ~0xF000ull) | 0x4000ull;
  // Forces the top two bits to binary 10, so the 17th digit is 8, 9, a or b.
  id._lo = (engine() & ~(0xC000ull << 48)) | (0x8000ull << 48);
  return id;
}

std::string Identifier::Text() const {
  if (Empty()) return {};
  if (HoldsShared()) return std::string(SharedText()->Chars(), SharedText()->size);
  std::string text(36, '-');
  int nibble = 0;
  for (std::size_t i = 0; i < 36; ++i) {
    if (IsHyphenAt(i)) continue;
    const std::uint64_t word = nibble < 16 ? _hi : _lo;
    text[i] = Hex[(word >> (60 - 4 * (nibble % 16))) & 0xF];
    ++nibble;
  }
  return text;
}

std::size_t Identifier::Size() const {
  if (Empty()) return 0;
  return HoldsShared() ? SharedText()->size : 36;
}

bool Identifier::operator==(const Identifier& other) const {
  if (_hi == other._hi && _lo == other._lo) return true;
  // Copies share their text, so two texts are equal only when both are texts.
  if (!HoldsShared() || !other.HoldsShared()) return false;
  const Shared* a = SharedText();
  const Shared* b = other.SharedText();
  return a->size == b->size && std::memcmp(a->Chars(), b->Chars(), a->size) == 0;
}

bool Identifier::operator==(std::string_view text) const {
  if (Empty()) return text.empty();
  if (HoldsShared()) return std::string_view(SharedText()->Chars(), SharedText()->size) == text;
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  return ParseGuid(text, hi, lo) && hi == _hi && lo == _lo;
}

std::size_t Identifier::Hash() const {
  // Equal texts may sit in different blocks, so the hash comes from the characters, not the
  // pointer, to agree with operator==.
  if (HoldsShared()) return std::hash<std::string_view>{}(std::string_view(SharedText()->Chars(), SharedText()->size));
  // Random bits already: folding the two words is enough.
  return static_cast<std::size_t>(_hi ^ (_lo * 0x9E3779B97F4A7C15ull));
}

std::ostream& operator<<(std::ostream& out, const Identifier& id) {
  return out << id.Text();
}

}  // namespace Vorn::Engine
