/*
 * Keeps owned objects in order and stores each one's slot number in the object itself, so finding
 * or removing one needs no search. Take leaves a null entry counted in _holes, and slot numbers go
 * on matching vector indices with the holes included. At, IndexOf and Move close the holes and
 * renumber first, so the positions they use have no gaps.
 */
#include "engine/runtime/SiblingList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

SiblingList::SiblingList() = default;

SiblingList::~SiblingList() {
  Clear();
}

SceneObject& SiblingList::At(std::size_t index) const {
  CloseHoles();
  if (index >= _items.size()) {
    throw std::out_of_range("sibling index " + std::to_string(index) + " of " + std::to_string(_items.size()));
  }
  return *_items[index];
}

std::size_t SiblingList::IndexOf(const SceneObject& object) const {
  CloseHoles();
  return object._siblingSlot;
}

void SiblingList::Append(std::unique_ptr<SceneObject> object) {
  object->_siblingSlot = _items.size();
  _items.push_back(std::move(object));
}

std::unique_ptr<SceneObject> SiblingList::Take(SceneObject& object) {
  const std::size_t slot = object._siblingSlot;
  // An object from another list carries a slot number that means nothing here, so the pointer is
  // compared as well.
  if (slot >= _items.size() || _items[slot].get() != &object) {
    throw std::logic_error("'" + object.Name() + "' is not where its parent keeps it");
  }
  std::unique_ptr<SceneObject> taken = std::move(_items[slot]);
  ++_holes;
  // Holes at the end are dropped at once, so taking the last ones leaves none behind.
  while (!_items.empty() && !_items.back()) {
    _items.pop_back();
    --_holes;
  }
  return taken;
}

void SiblingList::Move(SceneObject& object, std::size_t index) {
  CloseHoles();
  const std::size_t from = object._siblingSlot;
  const std::size_t to = std::min(index, _items.size() - 1);
  const auto at = [this](std::size_t i) { return _items.begin() + static_cast<std::ptrdiff_t>(i); };
  if (from < to) {
    // Moving slot 1 to 3 in A B C D gives A C D B; only slots 1 to 3 then need new numbers.
    std::rotate(at(from), at(from + 1), at(to + 1));
  } else if (to < from) {
    std::rotate(at(to), at(from), at(from + 1));
  }
  Renumber(std::min(from, to), std::max(from, to) + 1);
}

void SiblingList::Clear() {
  // Moved out first, so that nothing freed here can reach a half-cleared list.
  auto items = std::move(_items);
  _items.clear();
  _holes = 0;
  // Reset in a loop to free first to last, an order the vector's destructor does not promise.
  for (auto& item : items) item.reset();
}

void SiblingList::CloseHoles() const {
  if (_holes == 0) return;
  // Erasing shifts the entries even though the method is const, so nothing that closes holes may
  // be called on this list from within ForEach.
  std::erase(_items, nullptr);
  _holes = 0;
  Renumber(0, _items.size());
}

void SiblingList::Renumber(std::size_t from, std::size_t to) const {
  for (std::size_t i = from; i < to; ++i) _items[i]->_siblingSlot = i;
}

}  // namespace Vorn::Engine
