#pragma once
// The stored test types both layers share: an interface with a plain value behind it, and a
// data asset whose references reach other assets and templates. support/StoredTypes.h (the
// engine's tests) and support/StoredNodes.h (the graph layer's) add the components.

#include <string>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Testing::Stored {

class IAxis {
 public:
  virtual ~IAxis() = default;
  virtual float Value() const = 0;
  static void Reflect(Engine::Reflection::TypeBuilder<IAxis>& t) { t.Name("Vorn.Tests.Stored.IAxis").Hidden(); }
};

// A plain value behind an interface field (not an engine object).
class FixedAxis final : public IAxis {
 public:
  float value = 0;
  float Value() const override { return value; }
  static void Reflect(Engine::Reflection::TypeBuilder<FixedAxis>& t) {
    t.Name("Vorn.Tests.Stored.FixedAxis").Base<IAxis>();
    t.Field("value", &FixedAxis::value);
  }
};

class Settings final : public Engine::Object {
 public:
  int level = 1;
  std::string title;
  Engine::Ref<Settings> next;
  Engine::Ref<Engine::SceneObject> prefab;
  static void Reflect(Engine::Reflection::TypeBuilder<Settings>& t) {
    t.Name("Vorn.Tests.Stored.Settings").Base<Engine::Object>();
    t.Field("level", &Settings::level);
    t.Field("title", &Settings::title);
    t.Field("next", &Settings::next);
    t.Field("prefab", &Settings::prefab);
  }
};

}  // namespace Vorn::Testing::Stored
