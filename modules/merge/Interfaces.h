#pragma once
// What the board asks of whatever keeps eggs on its slots: whether slot idx holds one, so a
// slot with an egg counts as taken though no item sits on it. The game's egg holder
// implements it; a board without eggs leaves the reference empty.

#include <cstdint>

#include "engine/reflection/Registry.h"

namespace Vorn::DragMergeMatch::Interfaces {

class IPlaceholderEggs {
 public:
  virtual ~IPlaceholderEggs() = default;
  // May throw std::out_of_range for a slot index the egg list does not reach.
  virtual bool HasEgg(std::int32_t idx) const = 0;

  static void Reflect(Engine::Reflection::TypeBuilder<IPlaceholderEggs>& t) { t.Hidden(); }
};

}  // namespace Vorn::DragMergeMatch::Interfaces
