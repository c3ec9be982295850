#include "engine/runtime/Object.h"

#include <memory>
#include <vector>

#include "engine/runtime/SmallAllocator.h"

namespace Vorn::Engine {
namespace {
std::int64_t NextInstanceID() {
  static std::int64_t next = 0;
  return ++next;
}
// The live objects by instance id. Ids are handed out in order, so the table is pages of
// slots indexed by the id: finding, adding and removing an object touch one slot, and a page
// goes once every object in it has (one emptied page is kept for the next).
class LiveObjectTable {
 public:
  void Add(std::int64_t id, Object* object) {
    const auto page = static_cast<std::size_t>(id) >> PageBits;
    if (page >= _pages.size()) _pages.resize(page + 1);
    auto& slot = _pages[page];
    if (!slot) slot = _spare ? std::move(_spare) : std::make_unique<Page>();
    slot->objects[static_cast<std::size_t>(id) & PageMask] = object;
    ++slot->live;
  }
  void Remove(std::int64_t id) {
    const auto page = static_cast<std::size_t>(id) >> PageBits;
    if (page >= _pages.size() || !_pages[page]) return;
    auto& slot = _pages[page];
    slot->objects[static_cast<std::size_t>(id) & PageMask] = nullptr;
    if (--slot->live == 0) _spare = std::move(slot);
  }
  Object* Find(std::int64_t id) const {
    if (id < 0) return nullptr;
    const auto page = static_cast<std::size_t>(id) >> PageBits;
    if (page >= _pages.size() || !_pages[page]) return nullptr;
    return _pages[page]->objects[static_cast<std::size_t>(id) & PageMask];
  }

 private:
  static constexpr std::size_t PageBits = 12;
  static constexpr std::size_t PageMask = (std::size_t{1} << PageBits) - 1;
  struct Page {
    std::size_t live = 0;
    Object* objects[std::size_t{1} << PageBits] = {};
  };
  std::vector<std::unique_ptr<Page>> _pages;
  std::unique_ptr<Page> _spare;
};

LiveObjectTable& LiveObjects() {
  // Never freed: objects with static storage may outlive any other static.
  static auto* objects = new LiveObjectTable();
  return *objects;
}
}  // namespace

Object* Object::FindByInstanceID(std::int64_t id) {
  Object* object = LiveObjects().Find(id);
  return object && object->IsAlive() ? object : nullptr;
}

Object::Object() : Object(std::string{}) {}

Object::Object(std::string name)
    : _instanceID(NextInstanceID()),
      _name(std::move(name)),
      _anchor(std::allocate_shared<Anchor>(SmallBlocks::Allocator<Anchor>())) {
  _anchor->object = this;
  LiveObjects().Add(_instanceID, this);
}

Object::~Object() {
  LiveObjects().Remove(_instanceID);
  _anchor->alive = false;
  _anchor->object = nullptr;
}

}  // namespace Vorn::Engine
