#pragma once
// What the creature of a level eats; the eating and killing nodes branch on it. Stored by
// number in the environment list.

#include <cstdint>

namespace Game::Brumo::Models {

enum class EatableType : std::int32_t {
  Flowers = 0,
  Berry = 1,
  Victims = 2,
  Trees = 3,
  Eggs = 4,
};

// Whether a stored number names a food kind.
constexpr bool IsEatableType(std::int64_t number) {
  return number >= static_cast<std::int64_t>(EatableType::Flowers) &&
         number <= static_cast<std::int64_t>(EatableType::Eggs);
}

}  // namespace Game::Brumo::Models
