// Fuzzes the asset database's file loader: the input is read as a data asset file and as
// a template file; a data asset that loads is written back and must load again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "fuzz/FuzzTypes.h"

using namespace Vorn;

namespace {

void Prepare(Engine::AssetDatabase& db) {
  auto other = std::make_unique<Fuzz::SampleAsset>();
  other->title = "other";
  db.Add("Other", std::move(other));
  db.LoadTemplate("Crate", R"({"format":"vorn.template","root":{"name":"Crate"}})", "Crate.template.json");
  db.limits = {1u << 20, 64, 1u << 16, 1u << 16};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Setup();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine::AssetDatabase db;
  Prepare(db);
  if (Engine::Object* asset = db.LoadAsset("Fuzz", text, "Fuzz.asset.json")) {
    const std::string again = db.WriteAsset(*asset);
    Engine::AssetDatabase second;
    Prepare(second);
    second.limits.maxBytes = 4u << 20;
    second.limits.maxElements = 1u << 18;
    if (!second.LoadAsset("Fuzz", again, "rewritten.asset.json")) __builtin_trap();
  }
  db.LoadTemplate("FuzzTemplate", text, "FuzzTemplate.template.json");
  return 0;
}
