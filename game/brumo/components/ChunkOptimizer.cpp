/*
 * Builds a grid of chunks around the origin and reuses them as the player moves. GenerateWorld,
 * started by the Generate input, prepares one master chunk, copies it into each cell and then
 * raises Generated. UpdateChunks compares the player's cell with playerChunk, gives chunks on the
 * trailing edge new cells at once and adds them to chunkQueue. MoveQueued works through that queue
 * with a frame's pause after each entry, so a chunk's stored cell can be ahead of its position for
 * a while. The building and the wrapping share _built, the odd grid size.
 */
#include "game/brumo/components/ChunkOptimizer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/json/Json.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/render/MeshCombiner.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Instantiate.h"

namespace Game::Brumo::Components {

using Vorn::Engine::Log;
using Vorn::Engine::SceneObject;
using Vorn::Engine::Vec2;
using Vorn::Engine::Vec3;

namespace {

// Rounds half to even, as the cell of a point on a chunk border is taken: 0.5 -> 0,
// 1.5 -> 2, -2.5 -> -2.
float RoundToEven(float value) {
  // nearbyint follows the current floating-point rounding mode; half to even is the default one,
  // so the results above depend on that mode being left alone.
  return std::nearbyint(value);
}

// Uses the same threshold as ChunkComponent::SetChunkPos, so both agree on what counts as a change
// of cell.
bool SameCell(const Vec2& a, const Vec2& b) {
  const Vec2 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

// Combines a parent before its children; an inactive object ends the walk for its whole subtree.
void CombineUnder(SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  for (auto* combiner : object.GetComponents<MeshCombiner>()) {
    if (combiner->IsEnabled()) combiner->Combine();
  }
  // Combining removes objects, so the children are visited from a list taken first.
  std::vector<Vorn::Engine::Ref<SceneObject>> children;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) children.emplace_back(&object.Child(i));
  for (const auto& child : children) {
    // Combining under an earlier sibling may have removed this child; its reference then gives
    // null and it is skipped.
    if (SceneObject* live = child.Get()) CombineUnder(*live);
  }
}

std::string CountText(const ChunkGridSize& c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

}  // namespace

void ChunkGridSize::Reflect(Vorn::Engine::Reflection::TypeBuilder<ChunkGridSize>& t) {
  t.Field("x", &ChunkGridSize::x).AtLeast(1);
  t.Field("y", &ChunkGridSize::y).AtLeast(1);
}

// Only starts the routine, which waits a frame first, so no chunk exists yet when this returns.
void ChunkOptimizer::MaximalLevelModelLoaded() {
  StartRoutine(GenerateWorld());
}

void ChunkOptimizer::MoveChunks() {
  StartRoutine(MoveQueued());
}

// Raises each axis to at least 1, then makes even counts odd: (0, 4) gives (1, 5). chunkCount
// itself stays as set, so grid arithmetic must use the result, kept in _built.
ChunkGridSize ChunkOptimizer::BuiltCount() {
  ChunkGridSize count = chunkCount;
  if (count.x < 1) count.x = 1;
  if (count.y < 1) count.y = 1;
  if (count.x % 2 == 0) ++count.x;
  if (count.y % 2 == 0) ++count.y;
  if (count.x != chunkCount.x || count.y != chunkCount.y) {
    Log::Warning(Describe() + ": chunkCount " + CountText(chunkCount) +
                 " must be odd on both axes, so that the creature's chunk is the grid's centre; " + CountText(count) +
                 " chunks are built");
  }
  return count;
}

// The settings are checked before anything is created, so a refusal leaves no partial level behind
// and a later Generate can try again.
Vorn::Engine::Routine ChunkOptimizer::GenerateWorld() {
  co_await Vorn::Engine::NextFrame{};
  // _level is set before the pause inside the loop and _generated only at the end, so testing both
  // also turns away a second Generate during the build.
  if (_generated || _level) {
    Log::Warning(Describe() + ": the world was built already; Generate is ignored");
    co_return;
  }
  const std::string refused = "; no world is built";
  if (!_envList) {
    Log::Error(Describe() + ": _envList is not set" + refused);
    co_return;
  }
  if (!_maximalLevelModel) {
    Log::Error(Describe() + ": _maximalLevelModel is not set" + refused);
    co_return;
  }
  std::shared_ptr<Models::EnvironmentModel> entry;
  try {
    entry = _envList->AtLevel(_maximalLevelModel->Amount());
  } catch (const std::out_of_range& e) {
    Log::Error(Describe() + ": " + e.what() + refused);
    co_return;
  }
  const SceneObject* prefab = entry->EnvPrefab().Get();
  const std::string level = "level " + std::to_string(_maximalLevelModel->Amount());
  if (prefab == nullptr) {
    Log::Error(Describe() + ": the environment of " + level + " in '" + _envList->Name() + "' has no chunk template" +
               refused);
    co_return;
  }
  const auto* chunkTemplate = prefab->GetComponent<ChunkComponent>();
  if (chunkTemplate == nullptr) {
    Log::Error(Describe() + ": the chunk template '" + prefab->Name() + "' of " + level +
               " has no Game.Brumo.Components.ChunkComponent on its root" + refused);
    co_return;
  }
  if (!player) {
    Log::Error(Describe() + ": player is not set; the creature must be made before the world" + refused);
    co_return;
  }
  Vorn::Engine::Application& app = *App();
  Vorn::Engine::Scene& scene = *Owner().GetScene();
  _built = BuiltCount();
  const int cx = _built.x, cy = _built.y;
  _level.Reset(&scene.CreateObject("Level"));
  // Slots are filled column by column: in a 3 by 3 grid, cell (0, 1) gets index 1 * 3 + 2 = 5.
  Chunks.assign(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), {});
  const Vec2 size = chunkTemplate->ChunkSize();
  const Vorn::Engine::Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  Vorn::Engine::Ref<SceneObject> master;
  std::size_t index = 0;
  // The symmetric range fits odd counts only: 5 gives -2 to 2. A count of 4 would give the same
  // five columns and run past the end of Chunks.
  for (int x = -(cx / 2); x <= cx / 2; ++x) {
    for (int y = -(cy / 2); y <= cy / 2; ++y) {
      const Vec3 at(size.x * static_cast<float>(x), 0.0f, size.y * static_cast<float>(y));
      if (!master) {
        if (!_level) co_return;
        // The master is prepared once, with its meshes combined and its victim pool taken out, so
        // that the copies need neither step.
        master.Reset(&Vorn::Engine::Instantiate(*prefab, scene, at, identity, _level.Get()));
        CombineUnder(*master);
        if (auto* source = master->GetComponent<VictimPool>()) {
          // The cast holds because CopyComponent makes an object of the source's own dynamic type.
          // If it returns null, victimPool is empty and InitPool is skipped below.
          victimPool.Reset(static_cast<VictimPool*>(CopyComponent(*source, Owner())));
          app.Destroy(*source);
        } else {
          Log::Warning(Describe() + ": the chunk template '" + prefab->Name() +
                       "' has no Game.Brumo.VictimPool, so the level has no victims");
        }
        co_await Vorn::Engine::NextFrame{};
        // Either object may have been destroyed during the pause; the build then ends without
        // raising Generated.
        if (!master || !_level) co_return;
      }
      SceneObject& copy = Vorn::Engine::Instantiate(*master, scene, at, identity, _level.Get());
      copy.SetName(std::to_string(index));
      auto* chunk = copy.GetComponent<ChunkComponent>();
      Chunks[index].Reset(chunk);
      // The copy already stands at this cell's position. If the cell differs from the one it
      // carries, PositionChanged fires here too.
      if (chunk != nullptr) chunk->SetChunkPos(Vec2(static_cast<float>(x), static_cast<float>(y)));
      ++index;
    }
  }
  // The master shares the first cell with the first copy and is not in Chunks, so it goes once the
  // copies are made.
  if (master) app.Destroy(*master);
  _generated = true;
  Generated.Invoke();
  onGenerated.Invoke();
  // The victims come last: the level graph builds the navigation mesh on Generated, so
  // they are placed on it and walk from their first step.
  if (victimPool && player) victimPool->InitPool(player->Position());
}

void ChunkOptimizer::UpdateChunks() {
  // Before the build Chunks is empty, and during the build's pause its slots are still null, so
  // calls made then do nothing.
  if (Chunks.empty() || !Chunks[0] || !player) return;
  const Vec2 size = Chunks[0]->ChunkSize();
  const Vec3 p = player->Position();
  if (!std::isfinite(p.x) || !std::isfinite(p.z) || size.x <= 0.0f || size.y <= 0.0f) return;
  // Cells are centred on multiples of the chunk size: with size 50, x = 24 is in cell 0 and x = 26
  // in cell 1. The cell's y counts along world z.
  const Vec2 n(RoundToEven(p.x / size.x), RoundToEven(p.z / size.y));
  const Vec2 o = playerChunk;
  if (SameCell(n, o)) return;
  const int cx = _built.x, cy = _built.y;
  const float dx = n.x - o.x;
  if (dx != 0.0f) {
    // With 5 columns and a step from cell 0 to 1, the column left behind is 0 - 1 * 2 = -2, and
    // its chunks go to -2 + 1 * 5 = 3, the new far edge. Cells are whole numbers, so the exact
    // comparison below works.
    const float leaving = o.x - dx * static_cast<float>(cx / 2);
    for (const auto& chunk : Chunks) {
      if (!chunk || chunk->ChunkPos().x != leaving) continue;
      const Vec2 pos = chunk->ChunkPos();
      chunk->SetChunkPos(Vec2(pos.x + dx * static_cast<float>(cx), pos.y));
      chunkQueue.push_back(chunk);
    }
  }
  const float dy = n.y - o.y;
  if (dy != 0.0f) {
    // This pass sees the cells the x pass has just written. On a diagonal step the corner chunk
    // therefore changes on both axes and is queued twice, both entries leading to the same final
    // cell.
    const float leaving = o.y - dy * static_cast<float>(cy / 2);
    for (const auto& chunk : Chunks) {
      if (!chunk || chunk->ChunkPos().y != leaving) continue;
      const Vec2 pos = chunk->ChunkPos();
      chunk->SetChunkPos(Vec2(pos.x, pos.y + dy * static_cast<float>(cy)));
      chunkQueue.push_back(chunk);
    }
  }
  MoveChunks();
  playerChunk = n;
}

Vorn::Engine::Routine ChunkOptimizer::MoveQueued() {
  if (Chunks.empty() || !Chunks[0]) co_return;
  const Vec2 size = Chunks[0]->ChunkSize();
  std::size_t k = 0;
  // The size is read again on each turn, so chunks queued during a pause are reached as well.
  while (k < chunkQueue.size()) {
    if (ChunkComponent* chunk = chunkQueue[k].Get()) {
      SceneObject& object = chunk->Owner();
      const Vec3 from = object.GetTransform().Position();
      // The target comes from the cell held now, not when the chunk was queued, so one renumbered
      // while waiting goes straight to its latest place.
      const Vec3 to(chunk->ChunkPos().x * size.x, 0.0f, chunk->ChunkPos().y * size.y);
      // Inactive while its position jumps, and active again before Rebuild, so the chunk is in
      // place when the mesh there is renewed.
      object.SetActive(false);
      object.GetTransform().SetPosition(to);
      object.SetActive(true);
      ++_moved;
      Rebuild(from, to, size);
    }
    co_await Vorn::Engine::NextFrame{};
    ++k;
  }
  chunkQueue.clear();
}

void ChunkOptimizer::Rebuild(const Vec3& from, const Vec3& to, const Vec2& size) {
  auto* nav = App()->GetSystem<Vorn::Engine::NavigationWorld>();
  // Without a mesh there is nothing to renew; the chunk has moved all the same.
  if (nav == nullptr || !nav->HasMesh()) return;
  // The old place loses the chunk's ground and the new one gains it; both are built again.
  for (const Vec3& center : {from, to}) {
    Vorn::Engine::Bounds area;
    area.center = center;
    // Extents are half sizes: a 50 by 50 chunk gives a box of its own footprint, reaching 50 units
    // above and below the centre.
    area.extents = Vec3(size.x * 0.5f, 50.0f, size.y * 0.5f);
    nav->RebuildArea(area);
  }
}

// Makes a fresh component of the source's type through the registry and carries field values over
// as JSON. Private or unstored fields keep the values of a new instance. Returns null when the
// type cannot be made.
Vorn::Engine::Component* ChunkOptimizer::CopyComponent(const Vorn::Engine::Component& source,
                                                       SceneObject& destination) {
  const auto& registry = Vorn::Engine::Reflection::Registry::Global();
  const Vorn::Engine::Reflection::TypeInfo* type = registry.Find(typeid(source));
  const Vorn::Engine::Reflection::TypeInfo* componentType = registry.Find(typeid(Vorn::Engine::Component));
  if (type == nullptr || componentType == nullptr || type->Abstract()) {
    Log::Error("ChunkOptimizer.CopyComponent: " + source.Describe() + " is of a type the registry cannot make");
    return nullptr;
  }
  std::unique_ptr<Vorn::Engine::Component> made = type->Create<Vorn::Engine::Component>(*componentType);
  if (!made) return nullptr;
  const Vorn::Engine::Reflection::Instance from = Vorn::Engine::Json::InstanceOf(source);
  const Vorn::Engine::Reflection::Instance into = Vorn::Engine::Json::InstanceOf(*made);
  Vorn::Engine::Json::Options options;
  options.checkRanges = false;
  for (const Vorn::Engine::Reflection::FieldInfo* field : type->Fields()) {
    if (!field->isPublic || !field->stored) continue;
    const Vorn::Engine::Json::Value value =
        Vorn::Engine::Json::WriteValue(*field->type, from.FieldAddress(*field), options);
    Vorn::Engine::Json::ReadValue(*field->type, into.FieldAddress(*field), value, options);
  }
  // Attached last, so it joins the object with its fields filled; the object takes ownership.
  return &destination.AddComponent(std::move(made));
}

// Corrects as well as reports: the pairs hold pointers, so an even 4 becomes 5 in chunkCount
// itself. BuiltCount applies the same rule to counts that reach the build unchecked.
void ChunkOptimizer::CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems) {
  for (auto [axis, count] : {std::pair{"x", &chunkCount.x}, std::pair{"y", &chunkCount.y}}) {
    if (*count % 2 != 0) continue;
    problems.push_back({std::string("chunkCount.") + axis,
                        std::to_string(*count) + " is even; the grid needs the creature's chunk at its centre, so " +
                            std::to_string(*count + 1) + " chunks are built along " + axis});
    *count += 1;
  }
}

void ChunkOptimizer::Reflect(Vorn::Core::Base::NodeBuilder<ChunkOptimizer>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo").With(
      Vorn::Engine::Reflection::SettingsCheck::Of<&ChunkOptimizer::CheckSettings>());
  t.Field("_envList", &ChunkOptimizer::_envList).Private().Stored();
  t.Field("_maximalLevelModel", &ChunkOptimizer::_maximalLevelModel).Private().Stored();
  t.Field("chunkCount", &ChunkOptimizer::chunkCount);
  t.Field("player", &ChunkOptimizer::player);
  t.Field("playerChunk", &ChunkOptimizer::playerChunk);
  t.Field("victimPool", &ChunkOptimizer::victimPool);
  t.Field("Chunks", &ChunkOptimizer::Chunks);
  t.Field("chunkQueue", &ChunkOptimizer::chunkQueue);
  t.Input<&ChunkOptimizer::Generate, &ChunkOptimizer::MaximalLevelModelLoaded>("Generate");
  t.Output<&ChunkOptimizer::Generated>("Generated");
  t.Field("onGenerated", &ChunkOptimizer::onGenerated);
  t.Field("_level", &ChunkOptimizer::_level).Private();
  t.Field("_built", &ChunkOptimizer::_built).Private();
  t.Field("_generated", &ChunkOptimizer::_generated).Private();
  t.Field("_moved", &ChunkOptimizer::_moved).Private();
  t.Method<&ChunkOptimizer::MaximalLevelModelLoaded>("MaximalLevelModelLoaded");
  t.Method<&ChunkOptimizer::MoveChunks>("MoveChunks");
}

}  // namespace Game::Brumo::Components
