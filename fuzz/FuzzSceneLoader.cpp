// Fuzzes scene files: the input is read as a scene, brought to life in an application
// that then runs one frame, written back and read again. What the engine writes it must
// be able to read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneFile.h"
#include "fuzz/FuzzTypes.h"

using namespace Vorn;

namespace {

Engine::AssetDatabase& Assets() {
  static Engine::AssetDatabase* assets = [] {
    auto* db = new Engine::AssetDatabase();
    auto coins = std::make_unique<Fuzz::SampleAsset>();
    coins->level = 3;
    db->Add("Coins", std::move(coins));
    db->LoadTemplate("Crate",
                     R"({"format":"vorn.template","version":1,"root":{"id":1,"name":"Crate","components":[)"
                     R"({"id":3,"type":"Vorn.Fuzz.SampleComponent","fields":{"value":2,"peer":{"ref":3}}}]}})",
                     "Crate.template.json");
    return db;
  }();
  return *assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Setup();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine::SceneReadOptions options;
  options.assets = &Assets();
  options.limits = Fuzz::InputLimits;
  Engine::Application app;
  Engine::Scene* scene = nullptr;
  try {
    scene = &Engine::SceneFile::LoadScene(app, text, "fuzz.scene.json", options);
  } catch (const Engine::LoadError&) {
    return 0;
  }
  app.Step(1.0f / 60.0f);
  Engine::SceneWriteOptions write;
  write.assets = &Assets();
  std::string again;
  try {
    again = Engine::SceneFile::WriteScene(*scene, write);
  } catch (const Engine::Json::JsonError&) {
    return 0;  // refused whole because reading it back would fail
  }
  // Read back under the limits it was written for.
  options.limits = write.limits;
  try {
    Engine::SceneFile::ReadScene(again, "rewritten.scene.json", options);
  } catch (const Engine::LoadError&) {
    __builtin_trap();
  }
  return 0;
}
