#pragma once
// Registered types the fuzz targets load into: an action, a component and a data asset
// that between them hold every kind of stored field, so the loaders' paths for each kind
// are reachable from the inputs.

#include <memory>
#include <string>
#include <vector>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "engine/json/Json.h"
#include "engine/reflection/InterfaceRef.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Fuzz {

enum class Mode { Off = 0, On = 1, Auto = 2 };

struct Entry {
  int a = 0;
  std::string b;
  std::vector<float> c;
  static void Reflect(Engine::Reflection::TypeBuilder<Entry>& t);
};

class ISource {
 public:
  virtual ~ISource() = default;
  virtual float Read() const = 0;
  static void Reflect(Engine::Reflection::TypeBuilder<ISource>& t);
};

// A plain value behind an interface field.
class ConstantSource final : public ISource {
 public:
  float value = 0;
  float Read() const override { return value; }
  static void Reflect(Engine::Reflection::TypeBuilder<ConstantSource>& t);
};

class SampleAction final : public Core::Base::CoreAction {
 public:
  int count = 1;
  float speed = 0.5f;
  bool flag = false;
  std::string label = "x";
  Mode mode = Mode::Off;
  Engine::Vec3 offset{0, 0, 0};
  Engine::Color tint{1, 1, 1, 1};
  std::vector<int> numbers;
  std::vector<Entry> entries;
  std::shared_ptr<Entry> extra;
  Core::Base::OutputCorePort OnDone;
  Core::Base::InputCorePort Reset;
  Core::Base::Injected<Engine::Transform> target;

  void DoReset() { count = 0; }
  static void Reflect(Core::Base::NodeBuilder<SampleAction>& t);

 protected:
  bool Action() override { return count > 0; }
};

class SampleComponent final : public Core::Base::CoreComponent, public ISource {
 public:
  float value = 0;
  std::vector<std::string> names;
  Engine::Ref<SampleComponent> peer;
  Engine::Ref<Engine::Transform> anchor;
  Engine::Ref<Engine::SceneObject> prefab;
  Engine::Ref<Engine::Object> asset;
  Engine::Reflection::InterfaceRef<ISource> source;
  Engine::Ref<ISource> sourceObject;
  Core::Base::OutputCorePort OnValue;

  float Read() const override { return value; }
  static void Reflect(Core::Base::NodeBuilder<SampleComponent>& t);
};

class SampleAsset final : public Engine::Object {
 public:
  int level = 0;
  std::string title;
  std::vector<float> values;
  std::vector<Entry> entries;
  Engine::Ref<SampleAsset> next;
  Engine::Ref<Engine::SceneObject> prefab;
  static void Reflect(Engine::Reflection::TypeBuilder<SampleAsset>& t);
};

// What the targets read their input under: up to 1 MiB, with as many values as that much
// text can hold, so an input of many siblings reaches the parser at its full size.
inline constexpr Engine::Json::Limits InputLimits{1u << 20, 64, 1u << 16, (1u << 20) / 2 + 1};

// Engine and core types plus the ones above; once per process. Silences the log.
void Setup();

}  // namespace Vorn::Fuzz
