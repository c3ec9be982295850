/*
 * Plays the board scene in an application of its own, on a preference store opened from a folder,
 * and reads back what happened. The constructor sets up the store, clock and random numbers before
 * it loads the scene, and Close takes the application down before the store. Readers look things
 * up in the running application at each call, while input methods queue steps on pointer scripts
 * that PlayScripts plays frame by frame. Both need a session that is still open; the captured log
 * outlasts Close.
 */
#include "BoardSession.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/input/PointerSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/StoreFlush.h"
#include "engine/ui/UiRect.h"
#include "modules/merge/components/PlaceableComponent.h"
#include "modules/merge/components/PlaceholderComponent.h"
#include "modules/merge/components/ShadowCloneComponent.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::Testing::Board {

using DragMergeMatch::Components::MergableComponent;
using DragMergeMatch::Components::PlaceholderListHandler;
using Game::Brumo::Components::EggItem;

BoardSession::BoardSession(const std::filesystem::path& content, const std::filesystem::path& dataDir,
                           std::int64_t unixSeconds, std::uint32_t seed)
    : BoardSession(content, dataDir, unixSeconds, seed, {}) {}

BoardSession::BoardSession(const std::filesystem::path& content, const std::filesystem::path& dataDir,
                           std::int64_t unixSeconds, std::uint32_t seed,
                           const std::function<void(Engine::Application&)>& beforeLoad) {
  _log = std::make_unique<Engine::ScopedLogCapture>();
  _store = Engine::SqlitePreferenceStore::OpenInDirectory(dataDir);
  // Built on *_store, so it has to go before the store does; Close keeps to that order.
  _scoped = std::make_unique<Core::Packages::ScriptableORM::ScopedPreferenceStore>(*_store);
  _app = std::make_unique<Engine::Application>();
  // As every run of the game does: each frame's changes are committed at its end.
  Engine::InstallStoreFlush(*_app, *_store);
  const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds));
  // The lambda holds one instant by value, so stepping frames does not move this clock. It is set
  // before beforeLoad runs, which may therefore replace it.
  _app->GetTime().SetWallClock([now] { return now; });
  _app->GetRandom().Seed(seed);
  auto& assets = _app->AddSystem<Engine::AssetDatabase>(content);
  auto& scenes = _app->AddSystem<Engine::SceneManager>(*_app, assets);
  Engine::PointerSystem::Of(*_app);
  if (beforeLoad) beforeLoad(*_app);
  _loaded = scenes.LoadSceneNow("Board");
  if (_loaded) Frames(1);
}

BoardSession::~BoardSession() {
  Close();
}

// The application goes first, so that whatever its teardown writes is in the store before Save.
// The result is that of the save; the destructor drops it, so a caller who needs it calls Close
// itself. A second call finds _app null and returns true, whatever the first returned.
bool BoardSession::Close() {
  if (!_app) return true;
  _app.reset();
  const bool saved = _store->Save();
  _scoped.reset();
  _store.reset();
  return saved;
}

void BoardSession::Frames(int count) {
  for (int i = 0; i < count; ++i) _app->Step(FrameTime);
}

// Looks the board up anew at each call and throws when the scene, the object or its component is
// missing, so callers can use the reference unchecked.
PlaceholderListHandler& BoardSession::Board() const {
  auto* scene = _app->GetSystem<Engine::SceneManager>()->CurrentScene();
  auto* object = scene ? scene->Find("Board") : nullptr;
  auto* board = object ? object->GetComponent<PlaceholderListHandler>() : nullptr;
  if (!board) throw std::runtime_error("the scene has no board");
  return *board;
}

// Null stands for an empty slot and also for an item without a MergableComponent.
MergableComponent* BoardSession::ItemOn(std::int32_t slot) const {
  auto* item = Board().At(slot).placeableAttribute.Get();
  return item ? item->GetComponent<MergableComponent>() : nullptr;
}

std::vector<std::int32_t> BoardSession::Levels() const {
  std::vector<std::int32_t> out;
  for (std::int32_t i = 0; i < Board().Count(); ++i) {
    auto* item = ItemOn(i);
    out.push_back(item ? item->Idx : -1);
  }
  return out;
}

// Reads the list held by the running application, not the store's file. Levels reads the objects
// on the board, so the two can be compared.
std::vector<std::int32_t> BoardSession::Stored() const {
  auto layout = _app->GetSystem<Engine::AssetDatabase>()->Get<DragMergeMatch::Models::DragMergeMapItemScriptableList>(
      "BoardLayout");
  std::vector<std::int32_t> out;
  for (std::int32_t i = 0; i < layout->Count(); ++i) out.push_back(layout->GetItem(i));
  return out;
}

// Follows the order of the board's children, which need not be slot order; EggSlots sorts for that
// reason. Do not keep the pointers across frames in which an egg may be destroyed.
std::vector<EggItem*> BoardSession::Eggs() const {
  std::vector<EggItem*> out;
  auto& board = Board().Owner();
  for (std::size_t i = 0; i < board.ChildCount(); ++i) {
    if (auto* egg = board.Child(i).GetComponent<EggItem>()) out.push_back(egg);
  }
  return out;
}

std::vector<std::int32_t> BoardSession::EggSlots() const {
  std::vector<std::int32_t> out;
  for (auto* egg : Eggs()) out.push_back(egg->idx);
  std::sort(out.begin(), out.end());
  return out;
}

std::int32_t BoardSession::Counter(const std::string& name) const {
  return _app->GetSystem<Engine::AssetDatabase>()
      ->Get<QuantitativeResource::Models::QuantitativeResourceScriptableModel>(name)
      ->Amount();
}

const Game::Brumo::Models::PremialEggScriptableModel& BoardSession::EggRecord() const {
  return *_app->GetSystem<Engine::AssetDatabase>()->Get<Game::Brumo::Models::PremialEggScriptableModel>("PremialEgg");
}

std::int64_t BoardSession::WallSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(_app->GetTime().Now().time_since_epoch()).count();
}

int BoardSession::ActiveItems() const {
  int n = 0;
  for (const auto& item : Board().Items) n += item && item->ActiveInHierarchy() ? 1 : 0;
  return n;
}

int BoardSession::ShadowClones() const {
  int n = 0;
  for (auto* object : _app->GetSystem<Engine::SceneManager>()->CurrentScene()->AllObjects()) {
    n += object->GetComponent<DragMergeMatch::Components::ShadowCloneComponent>() ? 1 : 0;
  }
  return n;
}

std::pair<std::int32_t, std::int32_t> BoardSession::HatchAndBuy() {
  const auto eggs = Eggs();
  if (eggs.empty()) return {-1, -1};
  // Noted before the taps, since the egg may be gone once they have played.
  const std::int32_t hatched = eggs[0]->idx;
  Tap(ScreenOf(eggs[0]->GetTransform().Position()), 3);
  ClickBuy();
  // Takes the last occupied slot other than the egg's, so it is the purchase only on a board that
  // held no other creature. With the egg on slot 4 and the purchase on slot 7 the result is {4,
  // 7}.
  std::int32_t bought = -1;
  for (std::int32_t i = 0; i < Board().Count(); ++i) {
    if (i != hatched && ItemOn(i)) bought = i;
  }
  return {hatched, bought};
}

std::int32_t BoardSession::FreeSlotOtherThan(const std::vector<std::int32_t>& taken) const {
  // Eggs are checked apart from ItemOn, which finds only mergable items.
  const auto eggs = EggSlots();
  for (std::int32_t i = 0; i < Board().Count(); ++i) {
    if (ItemOn(i) || std::count(eggs.begin(), eggs.end(), i) || std::count(taken.begin(), taken.end(), i)) continue;
    return i;
  }
  return -1;
}

Engine::Vec2 BoardSession::ScreenOf(const Engine::Vec3& world) const {
  return Engine::Vec2(Engine::Camera::Main(*_app)->ProjectToScreen(world));
}

Engine::Vec2 BoardSession::ScreenOfSlot(std::int32_t slot) const {
  return ScreenOf(Board().At(slot).ItemPosition());
}

Engine::Vec2 BoardSession::BuyButton() const {
  auto* button = _app->GetSystem<Engine::SceneManager>()->CurrentScene()->Find("Buy");
  if (!button) throw std::runtime_error("the scene has no buy button");
  return button->GetComponent<Engine::Ui::UiRect>()->Rect().Center();
}

void BoardSession::PlayScripts() {
  auto& pointers = Engine::PointerSystem::Of(*_app);
  // At 60 frames a second the limit is ten seconds of play, after which the loop gives up without
  // an error. Only pointers 0 and 1 are waited for.
  for (int guard = 0; guard < 600; ++guard) {
    if (pointers.Script(0).IsDone() && pointers.Script(1).IsDone()) break;
    Frames(1);
  }
  Frames(1);
}

void BoardSession::Tap(const Engine::Vec2& at, int times) {
  auto& script = Engine::PointerSystem::Of(*_app).Script(0);
  for (int i = 0; i < times; ++i) script.PressAt(at).Release();
  PlayScripts();
}

void BoardSession::Drag(const Engine::Vec2& from, const Engine::Vec2& to, int pointer) {
  Engine::PointerSystem::Of(*_app).Script(pointer).PressAt(from).MoveTo(to, 6).Release();
  PlayScripts();
}

void BoardSession::DragTogether(const Engine::Vec2& fromA, const Engine::Vec2& toA, const Engine::Vec2& fromB,
                                const Engine::Vec2& toB) {
  auto& pointers = Engine::PointerSystem::Of(*_app);
  // Both scripts get the same steps before a frame is stepped, which keeps the two pointers
  // together.
  pointers.Script(0).PressAt(fromA).MoveTo(toA, 6).Release();
  pointers.Script(1).PressAt(fromB).MoveTo(toB, 6).Release();
  PlayScripts();
}

std::vector<std::string> BoardSession::Problems() const {
  // Warnings come first and errors after them, so the list is not in the order of logging.
  auto out = (*_log)->Texts(Engine::LogLevel::Warning);
  for (auto& error : (*_log)->Texts(Engine::LogLevel::Error)) out.push_back(error);
  return out;
}

}  // namespace Vorn::Testing::Board
