#pragma once
// The level's world: an odd-sized grid of copies of one chunk template (the current
// environment's), centred on the origin, that follows the creature. Generate builds it
// over two frames; UpdateChunks (through its action) recomputes the creature's cell and
// hands the row or column left behind to the far edge, one chunk moved per frame, each
// regenerating what was eaten in it. The victim pool authored on the chunk template is
// moved onto this object when the world is built, and makes its victims once the grid
// stands and Generated has run (where the level graph builds the navigation mesh), so that
// they are placed on the mesh.
//
// The navigation mesh follows the chunks: once a moved chunk stands in its new place, the
// tiles under its old and its new bounds are built again (NavigationWorld::RebuildArea),
// which renews the paths of victims that cross them. Nothing is rebuilt while no mesh
// exists; the level graph builds the first one once the grid is complete.

#include <cstdint>
#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/events/EventList.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "game/brumo/VictimPool.h"
#include "game/brumo/components/ChunkComponent.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Game::Brumo::Components {

// A grid size in chunks along world x and z.
struct ChunkGridSize {
  std::int32_t x = 3;
  std::int32_t y = 3;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<ChunkGridSize>& t);
};

class ChunkOptimizer final : public Vorn::Core::Base::CoreComponent {
  // The environment entries, read at (maximal level - 1), and the maximal item level.
  Vorn::Engine::Ref<Models::EnvironmentScriptableList> _envList;
  Vorn::Engine::Ref<Vorn::QuantitativeResource::Models::QuantitativeResourceScriptableModel> _maximalLevelModel;

 public:
  // Both odd: the creature's cell is the grid's centre.
  ChunkGridSize chunkCount;
  // The creature; set before generation (InstantiatePlayerPrefab).
  Vorn::Engine::Ref<Vorn::Engine::Transform> player;
  // The creature's cell at the last update.
  Vorn::Engine::Vec2 playerChunk{0.0f, 0.0f};
  // The level's victim pool, moved here from the chunk template during generation.
  Vorn::Engine::Ref<VictimPool> victimPool;
  // The chunk copies, in creation order.
  std::vector<Vorn::Engine::Ref<ChunkComponent>> Chunks;
  // Chunks whose cell changed and that wait to be moved.
  std::vector<Vorn::Engine::Ref<ChunkComponent>> chunkQueue;
  Vorn::Core::Base::InputCorePort Generate;
  Vorn::Core::Base::OutputCorePort Generated;
  Vorn::Engine::EventList<> onGenerated;

  // Starts building the world (bound to Generate).
  void MaximalLevelModelLoaded();
  // Starts moving the queued chunks, one per frame.
  void MoveChunks();
  // Recomputes the creature's cell and queues the chunks left behind (UpdateChunks).
  void UpdateChunks();

  // Adds to `destination` a component of exactly `source`'s type holding the values of
  // its public fields (references shared, not cloned). Null, with an error, for a type the
  // registry does not know.
  static Vorn::Engine::Component* CopyComponent(const Vorn::Engine::Component& source,
                                                Vorn::Engine::SceneObject& destination);

  Vorn::Engine::Ref<Models::EnvironmentScriptableList>& EnvList() { return _envList; }
  Vorn::Engine::Ref<Vorn::QuantitativeResource::Models::QuantitativeResourceScriptableModel>& MaximalLevelModel() {
    return _maximalLevelModel;
  }
  // The scene object the chunks live under, once generation began.
  Vorn::Engine::SceneObject* LevelRoot() const { return _level.Get(); }
  bool IsGenerated() const { return _generated; }
  // Chunks moved so far.
  int MovedCount() const { return _moved; }

  // A file's even count is raised to the next odd one, and said where it was written.
  void CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Vorn::Core::Base::NodeBuilder<ChunkOptimizer>& t);

 private:
  Vorn::Engine::Routine GenerateWorld();
  Vorn::Engine::Routine MoveQueued();
  // The grid size as built: an even count is raised to the next odd one.
  ChunkGridSize BuiltCount();
  void Rebuild(const Vorn::Engine::Vec3& from, const Vorn::Engine::Vec3& to, const Vorn::Engine::Vec2& size);

  Vorn::Engine::Ref<Vorn::Engine::SceneObject> _level;
  ChunkGridSize _built;
  bool _generated = false;
  int _moved = 0;
};

}  // namespace Game::Brumo::Components
