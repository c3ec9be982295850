#include "engine/Object.h"

namespace Vorn::Engine {
namespace {
std::int64_t NextInstanceID() {
  static std::int64_t next = 0;
  return ++next;
}
}  // namespace

Object::Object() : Object(std::string{}) {}

Object::Object(std::string name)
    : _instanceID(NextInstanceID()), _name(std::move(name)), _anchor(std::make_shared<Anchor>()) {
  _anchor->object = this;
}

Object::~Object() {
  _anchor->alive = false;
  _anchor->object = nullptr;
}

}  // namespace Vorn::Engine
