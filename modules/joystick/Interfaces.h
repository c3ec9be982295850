#pragma once
// What a steering input offers its readers: a two-dimensional axis inside the unit disc
// and whether it is held. Movers hold an IAxis2D reference, so any source (the on-screen
// joystick, a scripted driver, an AI brain) can steer them.

#include "engine/reflection/Registry.h"
#include "engine/runtime/Math.h"

namespace Vorn::Core::Packages::Joystick::Interfaces {

class IAxis2D {
 public:
  virtual ~IAxis2D() = default;
  virtual Engine::Vec2 Axis() const = 0;
  virtual void SetAxis(const Engine::Vec2& axis) = 0;

  static void Reflect(Engine::Reflection::TypeBuilder<IAxis2D>& t) { t.Hidden(); }
};

class IPressed {
 public:
  virtual ~IPressed() = default;
  virtual bool Pressed() const = 0;
  virtual void SetPressed(bool pressed) = 0;

  static void Reflect(Engine::Reflection::TypeBuilder<IPressed>& t) { t.Hidden(); }
};

}  // namespace Vorn::Core::Packages::Joystick::Interfaces
