#pragma once
// The ordered, owned children of a scene object, or the roots of a scene. Taking one out
// leaves a hole rather than shifting the rest, so tearing down many siblings stays linear;
// the holes close up before anything reads a position.

#include <cstddef>
#include <memory>
#include <vector>

namespace Vorn::Engine {

class SceneObject;

class SiblingList {
 public:
  SiblingList();
  ~SiblingList();
  SiblingList(const SiblingList&) = delete;
  SiblingList& operator=(const SiblingList&) = delete;

  std::size_t Count() const { return _items.size() - _holes; }
  bool Empty() const { return Count() == 0; }
  // Throws std::out_of_range past the end, as vector::at does.
  SceneObject& At(std::size_t index) const;
  std::size_t IndexOf(const SceneObject& object) const;

  void Append(std::unique_ptr<SceneObject> object);
  // Takes `object`, which must be in this list, out without moving the others.
  std::unique_ptr<SceneObject> Take(SceneObject& object);
  // Moves `object` to `index` (the last place when past the end).
  void Move(SceneObject& object, std::size_t index);
  // Frees every object, first to last.
  void Clear();

  // Visits the objects in order (or in reverse); `f` must not change this list.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& item : _items) {
      if (item) f(*item);
    }
  }
  template <class F>
  void ForEachReversed(F&& f) const {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
      if (*it) f(**it);
    }
  }

 private:
  void CloseHoles() const;
  void Renumber(std::size_t from, std::size_t to) const;

  // Each object knows its place here (SceneObject::_siblingSlot).
  mutable std::vector<std::unique_ptr<SceneObject>> _items;
  mutable std::size_t _holes = 0;
};

}  // namespace Vorn::Engine
