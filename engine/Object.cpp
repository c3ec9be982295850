#include "engine/Object.h"

#include <unordered_map>

#include "engine/SmallAllocator.h"

namespace Vorn::Engine {
namespace {
std::int64_t NextInstanceID() {
  static std::int64_t next = 0;
  return ++next;
}
// Its entries come from the small-block pools, so that an object costs no allocation here.
using LiveObjectMap = std::unordered_map<std::int64_t, Object*, std::hash<std::int64_t>, std::equal_to<>,
                                         SmallBlocks::Allocator<std::pair<const std::int64_t, Object*>>>;
LiveObjectMap& LiveObjects() {
  // Never freed: objects with static storage may outlive any other static.
  static auto* objects = new LiveObjectMap();
  return *objects;
}
}  // namespace

Object* Object::FindByInstanceID(std::int64_t id) {
  auto& objects = LiveObjects();
  auto it = objects.find(id);
  // An object marked dead stays in the map until its destructor runs, hence the extra check.
  return it != objects.end() && it->second->IsAlive() ? it->second : nullptr;
}

Object::Object() : Object(std::string{}) {}

Object::Object(std::string name)
    : _instanceID(NextInstanceID()),
      _name(std::move(name)),
      _anchor(std::allocate_shared<Anchor>(SmallBlocks::Allocator<Anchor>())) {
  _anchor->object = this;
  LiveObjects().emplace(_instanceID, this);
}

Object::~Object() {
  LiveObjects().erase(_instanceID);
  _anchor->alive = false;
  _anchor->object = nullptr;
}

}  // namespace Vorn::Engine
