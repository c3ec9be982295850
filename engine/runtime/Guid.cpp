#include "engine/runtime/Guid.h"

#include <random>

namespace Vorn::Engine::Guid {

std::string NewText() {
  thread_local std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    return std::mt19937_64(seq);
  }()};
  static constexpr char Hex[] = "0123456789abcdef";
  std::uint64_t hi = engine();
  std::uint64_t lo = engine();
  // Version 4, variant 1, as random identifiers conventionally are.
  hi = (hi & ~0xF000ull) | 0x4000ull;
  lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);
  std::string text(36, '-');
  int nibble = 0;
  for (int i = 0; i < 36; ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) continue;
    const std::uint64_t word = nibble < 16 ? hi : lo;
    const int shift = 60 - 4 * (nibble % 16);
    text[i] = Hex[(word >> shift) & 0xF];
    ++nibble;
  }
  return text;
}

bool IsWellFormed(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace Vorn::Engine::Guid
