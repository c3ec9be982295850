#pragma once
// One launch of the game's board scene (content/scenes/Board.scene.json) as a player has it:
// the preference store of a data folder, the scene manager, a wall clock that stands still
// at a chosen time, and scripted pointers for the taps, drags and the shop button. Each
// frame's changes reach the store's file at the frame's end, as in the game. Closing the
// session quits the way the game does: the scene goes, then the store is saved.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/orm/Storage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Math.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/models/PremialEggScriptableModel.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Vorn::Testing::Board {

class BoardSession {
 public:
  static constexpr float FrameTime = 1.0f / 60.0f;

  // Loads the board and plays its first frame. `unixSeconds` is the wall clock for the
  // whole session.
  BoardSession(const std::filesystem::path& content, const std::filesystem::path& dataDir, std::int64_t unixSeconds,
               std::uint32_t seed = 7);
  // The same, with `beforeLoad` run on the application just before the scene loads (to
  // set another wall clock, or add a system that watches the frames).
  BoardSession(const std::filesystem::path& content, const std::filesystem::path& dataDir, std::int64_t unixSeconds,
               std::uint32_t seed, const std::function<void(Engine::Application&)>& beforeLoad);
  ~BoardSession();
  BoardSession(const BoardSession&) = delete;
  BoardSession& operator=(const BoardSession&) = delete;

  bool Loaded() const { return _loaded; }
  Engine::Application& App() { return *_app; }

  void Frames(int count);
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / FrameTime + 0.5)); }

  // The level index on every slot, in slot order (-1 for an empty slot), as the board has it.
  std::vector<std::int32_t> Levels() const;
  // The stored layout, entry for entry.
  std::vector<std::int32_t> Stored() const;
  // The slot indices of the egg objects on the board, ascending.
  std::vector<std::int32_t> EggSlots() const;
  std::vector<Game::Brumo::Components::EggItem*> Eggs() const;
  std::int32_t Counter(const std::string& name) const;
  const Game::Brumo::Models::PremialEggScriptableModel& EggRecord() const;
  // The application's wall clock, Unix seconds.
  std::int64_t WallSeconds() const;
  int ActiveItems() const;
  int ShadowClones() const;
  DragMergeMatch::Components::PlaceholderListHandler& Board() const;
  DragMergeMatch::Components::MergableComponent* ItemOn(std::int32_t slot) const;
  std::int32_t FreeSlotOtherThan(const std::vector<std::int32_t>& taken) const;

  // Screen points.
  Engine::Vec2 ScreenOfSlot(std::int32_t slot) const;
  Engine::Vec2 ScreenOf(const Engine::Vec3& world) const;
  Engine::Vec2 BuyButton() const;
  // Above the board and below the read-outs: nothing there takes the pointer.
  static Engine::Vec2 OffTheBoard() { return {540.0f, 1650.0f}; }

  // Each plays a script on a pointer to its end, then one frame more (objects destroyed
  // at the end of a frame are gone).
  void Tap(const Engine::Vec2& at, int times = 1);
  void Drag(const Engine::Vec2& from, const Engine::Vec2& to, int pointer = 0);
  // Two pointers pressing in the same frame, moving together and releasing in the same frame.
  void DragTogether(const Engine::Vec2& fromA, const Engine::Vec2& toA, const Engine::Vec2& fromB,
                    const Engine::Vec2& toB);
  void ClickBuy() { Tap(BuyButton()); }
  // Opens the first egg on the board and buys a creature: two level-1 creatures, on the
  // egg's slot and on the slot the purchase took. Returns both slots (-1 where one is missing).
  std::pair<std::int32_t, std::int32_t> HatchAndBuy();

  // Quits: the scene is unloaded, then the store saved. Further calls do nothing.
  bool Close();

  std::vector<std::string> Lines() const { return (*_log)->Texts(); }
  std::vector<std::string> Problems() const;

 private:
  void PlayScripts();

  std::unique_ptr<Engine::ScopedLogCapture> _log;
  std::unique_ptr<Engine::SqlitePreferenceStore> _store;
  std::unique_ptr<Core::Packages::ScriptableORM::ScopedPreferenceStore> _scoped;
  std::unique_ptr<Engine::Application> _app;
  bool _loaded = false;
};

// Seconds since 1970 of a fixed day, for a clock that stands still.
inline constexpr std::int64_t NewYear2026 = 1767225600;

}  // namespace Vorn::Testing::Board
