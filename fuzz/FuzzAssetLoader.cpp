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
  db.limits = Fuzz::InputLimits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Setup();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine::AssetDatabase db;
  Prepare(db);
  if (Engine::Object* asset = db.LoadAsset("Fuzz", text, "Fuzz.asset.json")) {
    // Written and read back under the database's ordinary limits: what is written reads.
    const Engine::Json::Limits fuzzing = db.limits;
    db.limits = Engine::AssetDatabase().limits;
    std::string again;
    try {
      again = db.WriteAsset(*asset);
    } catch (const Engine::Json::JsonError&) {
      __builtin_trap();  // nothing read under the fuzzing limits is beyond the ordinary ones
    }
    Engine::AssetDatabase second;
    Prepare(second);
    second.limits = db.limits;
    if (!second.LoadAsset("Fuzz", again, "rewritten.asset.json")) __builtin_trap();
    db.limits = fuzzing;
  }
  db.LoadTemplate("FuzzTemplate", text, "FuzzTemplate.template.json");
  return 0;
}
