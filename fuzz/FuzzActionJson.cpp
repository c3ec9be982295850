// Fuzzes the stored form of actions. An input that starts with '{' is the stored JSON of
// an entity (its _serializedActions list and layout fields): it is read, the actions are
// rebuilt, stored and rebuilt again, and the object is brought to life so that the
// entity wires the rebuilt graph. Any other input is "<NodeTypeName>\n<SerializedData>"
// for one SerializedNodeData.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/base/CoreEntity.h"
#include "core/base/SerializedNodeData.h"
#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "fuzz/FuzzTypes.h"

using namespace Vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Setup();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text.front() == '{') {
    auto owner = std::make_unique<Engine::SceneObject>("Fuzz");
    auto& entity = owner->AddComponent<Core::Base::CoreEntity>();
    owner->AddComponent<Fuzz::SampleComponent>();
    try {
      Engine::Json::Overwrite(entity, Engine::Json::Parse(text, Fuzz::InputLimits));
    } catch (const Engine::Json::JsonError&) {
      return 0;
    }
    entity.Deserialize();
    entity.Serialize();
    const std::size_t stored = entity.SerializedActions().size();
    entity.Deserialize();
    // Everything that was rebuilt once must rebuild again from its own stored form.
    if (entity.Actions().size() != stored) __builtin_trap();
    Engine::Application app;
    app.CreateScene("Fuzz").Add(std::move(owner));
    return 0;
  }
  const auto newline = text.find('\n');
  const Core::Base::SerializedNodeData node(
      std::string(text.substr(0, newline)),
      newline == std::string_view::npos ? std::string() : std::string(text.substr(newline + 1)));
  std::shared_ptr<Core::Base::CoreAction> action;
  try {
    action = node.Deserialize();
  } catch (const std::exception&) {
    return 0;
  }
  const Core::Base::SerializedNodeData again(*action);
  if (!again.Deserialize()) __builtin_trap();
  return 0;
}
