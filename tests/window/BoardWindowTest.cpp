// The game's merge board (content/scenes/Board.scene.json) in a window, as a player sees and
// plays it: the slot grid on its board, the read-outs and the buy button, creatures in their
// level's colour, and a merge made with the mouse. Screenshots are checked by region and
// colour; the mouse goes through the window's event queue. Each test has a fresh data
// folder and a wall clock that stands still.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/brumo/components/EggItem.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"
#include "modules/merge/components/PlaceholderListHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::Test {
namespace {

using DragMergeMatch::Components::MergableComponent;
using DragMergeMatch::Components::PlaceholderListHandler;
using Engine::Window::Image;

constexpr int Width = 270;
constexpr int Height = 480;
constexpr int Slots = 12;
// 1 January 2026, in Unix seconds.
constexpr std::int64_t Now = 1767225600;

// A colour with its brightness taken out: each channel over the largest one.
Color Chroma(const Color& c) {
  const float top = std::max({c.r, c.g, c.b, 1e-4f});
  return {c.r / top, c.g / top, c.b / top, 1.0f};
}

// Whether a drawn pixel shows `material` in some light: lit, shaded or in shadow, the
// chroma stays the material's.
bool Shows(const Color& pixel, const Color& material, float tolerance = 0.12f) {
  if (std::max({pixel.r, pixel.g, pixel.b}) < 0.2f) return false;
  const Color a = Chroma(pixel);
  const Color b = Chroma(material);
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class BoardWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    dataDir =
        std::filesystem::temp_directory_path() / ("vorn-board-window-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    store = Engine::SqlitePreferenceStore::OpenInDirectory(dataDir);
    scoped = std::make_unique<Core::Packages::ScriptableORM::ScopedPreferenceStore>(*store);
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(Now));
    app->GetTime().SetWallClock([now] { return now; });
    app->GetRandom().Seed(7);
    Open("Board", GameContent(), Width, Height);
    if (HasFatalFailure()) return;
    // The first frame loads the store and gives the first egg.
    Frame();
  }
  void TearDown() override {
    WindowTest::TearDown();
    scoped.reset();
    store.reset();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }

  Engine::SceneObject& Find(const std::string& name) const {
    auto* object = app->GetSystem<Engine::SceneManager>()->CurrentScene()->Find(name);
    if (!object) throw std::runtime_error("the board has no object named " + name);
    return *object;
  }
  PlaceholderListHandler& Board() const { return *Find("Board").GetComponent<PlaceholderListHandler>(); }
  // The level index on every slot (-1 for none), as the board has it.
  std::vector<std::int32_t> Levels() const {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < Board().Count(); ++i) {
      auto* item = Board().At(i).placeableAttribute.Get();
      auto* mergable = item ? item->GetComponent<MergableComponent>() : nullptr;
      out.push_back(mergable ? mergable->Idx : -1);
    }
    return out;
  }
  std::vector<Game::Brumo::Components::EggItem*> Eggs() const {
    std::vector<Game::Brumo::Components::EggItem*> out;
    auto& board = Board().Owner();
    for (std::size_t i = 0; i < board.ChildCount(); ++i) {
      if (auto* egg = board.Child(i).GetComponent<Game::Brumo::Components::EggItem>()) out.push_back(egg);
    }
    return out;
  }
  std::int32_t Counter(const std::string& name) const {
    return app->GetSystem<Engine::AssetDatabase>()
        ->Get<QuantitativeResource::Models::QuantitativeResourceScriptableModel>(name)
        ->Amount();
  }
  Color MaterialColor(const std::string& name) const {
    return app->GetSystem<Engine::AssetDatabase>()->Get<Engine::Material>(name)->color();
  }
  Color LevelColor(std::int32_t idx) const {
    char name[32];
    std::snprintf(name, sizeof name, "CreatureLevel%02d", idx + 1);
    return MaterialColor(name);
  }

  // Screen pixels (bottom-left origin) of a world point and of a slot's centre.
  Vec2 ScreenOf(const Vec3& world) const { return Vec2(Engine::Camera::Main(*app)->ProjectToScreen(world)); }
  Vec2 SlotCentre(std::int32_t slot) const { return ScreenOf(Board().At(slot).ItemPosition()); }
  // Pixels across a slot tile, from the slot's row spacing on the screen.
  float SlotPixels() const { return std::abs(SlotCentre(0).y - SlotCentre(3).y); }

  // The mouse at a screen pixel, through the window's event queue (window rows run from
  // the top down).
  void MouseAt(Uint32 type, const Vec2& screen) {
    Mouse(type, static_cast<int>(std::lround(screen.x)), Height - 1 - static_cast<int>(std::lround(screen.y)));
  }
  void Click(const Vec2& screen) {
    MouseAt(SDL_MOUSEBUTTONDOWN, screen);
    Frame();
    MouseAt(SDL_MOUSEBUTTONUP, screen);
    Frame(2);
  }
  void DragMouse(const Vec2& from, const Vec2& to) {
    MouseAt(SDL_MOUSEBUTTONDOWN, from);
    Frame();
    for (int i = 1; i <= 8; ++i) {
      MouseAt(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 8.0f));
      Frame();
    }
    MouseAt(SDL_MOUSEBUTTONUP, to);
    Frame(2);
  }
  void ClickBuy() { Click(Find("Buy").GetComponent<Engine::Ui::UiRect>()->Rect().Center()); }
  // Opens the board's egg with three clicks; returns its slot.
  std::int32_t HatchEgg() {
    const auto eggs = Eggs();
    if (eggs.size() != 1u)
      throw std::runtime_error("expected one egg on the board, found " + std::to_string(eggs.size()));
    const std::int32_t slot = eggs[0]->idx;
    const Vec2 at = ScreenOf(eggs[0]->GetTransform().Position());
    for (int i = 0; i < 3; ++i) Click(at);
    return slot;
  }

  // The share of a slot's middle (a third of the tile across) that shows `material`.
  float ShareShowing(const Image& frame, std::int32_t slot, const Color& material) const {
    const Vec2 c = SlotCentre(slot);
    const int half = static_cast<int>(SlotPixels() * 0.18f);
    int showing = 0;
    int all = 0;
    for (int y = static_cast<int>(c.y) - half; y <= static_cast<int>(c.y) + half; ++y) {
      for (int x = static_cast<int>(c.x) - half; x <= static_cast<int>(c.x) + half; ++x) {
        ++all;
        showing += Shows(frame.At(x, y), material) ? 1 : 0;
      }
    }
    return static_cast<float>(showing) / static_cast<float>(all);
  }

  std::filesystem::path dataDir;
  std::unique_ptr<Engine::SqlitePreferenceStore> store;
  std::unique_ptr<Core::Packages::ScriptableORM::ScopedPreferenceStore> scoped;
};

TEST_F(BoardWindowTest, TheBoardShowsTwelveTilesOnItsBoardTheCoinReadOutAndTheBuyButton) {
  const Image frame = Frame();
  const Color tile = MaterialColor("SlotEmpty");
  const Color board = MaterialColor("BoardPanel");
  const Color backdrop = MaterialColor("BoardBackdrop");
  ASSERT_FALSE(Shows(tile, board)) << "tiles and board must differ for the grid to read";
  const float step = SlotPixels();
  ASSERT_GT(step, 40.0f) << "the grid fills the portrait window";
  for (std::int32_t slot = 0; slot < Slots; ++slot) {
    const Vec2 c = SlotCentre(slot);
    // The upper left of each tile (clear of the egg's shadow, which falls below it), and
    // the board in the gap to the tile's left.
    const Color corner = frame.At(static_cast<int>(c.x - step * 0.3f), static_cast<int>(c.y + step * 0.3f));
    EXPECT_TRUE(Shows(corner, tile, 0.06f)) << "slot " << slot << " shows no tile";
    const Color gap = frame.At(static_cast<int>(c.x - step * 0.5f), static_cast<int>(c.y));
    EXPECT_TRUE(Shows(gap, board, 0.08f)) << "no board left of slot " << slot;
  }
  EXPECT_TRUE(Shows(frame.At(4, Height / 2), backdrop, 0.06f)) << "the backdrop beside the board";

  // The coin read-out: a gold coin mark and the amount's glyphs on their pill, which is
  // flat apart from them.
  const Engine::Ui::UiArea coins = Find("Coins").GetComponent<Engine::Ui::UiRect>()->Rect();
  const Engine::Ui::UiArea mark = Find("Coins").Child(0).GetComponent<Engine::Ui::UiRect>()->Rect();
  const Color gold = Find("Coins").Child(0).GetComponent<Engine::Ui::UiImage>()->color;
  EXPECT_TRUE(Shows(frame.At(static_cast<int>(mark.Center().x), static_cast<int>(mark.Center().y)), gold, 0.06f));
  const Color pill = frame.At(static_cast<int>(mark.max.x + 2), static_cast<int>(coins.max.y - 4));
  const int glyphs = CountDifferent(frame, static_cast<int>(mark.max.x + 4), static_cast<int>(coins.min.y),
                                    static_cast<int>(coins.max.x - coins.Height() * 0.5f),
                                    static_cast<int>(coins.max.y), pill.r, pill.g, pill.b);
  EXPECT_GT(glyphs, 40) << "the amount is not drawn";
  EXPECT_EQ(Find("Coins").GetComponent<Engine::Ui::UiText>()->Text(), "200");

  // The buy button: green above its darker edge, with "Buy" on it.
  const Engine::Ui::UiArea buy = Find("Buy").GetComponent<Engine::Ui::UiRect>()->Rect();
  const Color face = Find("Buy").GetComponent<Engine::Ui::UiImage>()->color;
  const int x = static_cast<int>(buy.min.x + buy.Width() * 0.2f);
  EXPECT_TRUE(Near(frame.At(x, static_cast<int>(buy.max.y - 4)), face.r, face.g, face.b, 0.03f));
  const Color edge = frame.At(x, static_cast<int>(buy.min.y + 2));
  EXPECT_TRUE(Shows(edge, face, 0.08f) && edge.g < face.g * 0.8f) << "the button stands on no edge";
  const Engine::Ui::UiArea label = Find("Buy Label").GetComponent<Engine::Ui::UiRect>()->Rect();
  EXPECT_GT(CountDifferent(frame, static_cast<int>(label.min.x), static_cast<int>(label.min.y),
                           static_cast<int>(label.max.x), static_cast<int>(label.max.y), face.r, face.g, face.b),
            40);
}

TEST_F(BoardWindowTest, HeldBuyButtonIsPushedDownAndDarker) {
  const Engine::Ui::UiArea buy = Find("Buy").GetComponent<Engine::Ui::UiRect>()->Rect();
  const Color face = Find("Buy").GetComponent<Engine::Ui::UiImage>()->color;
  // Left of the level badge on its top edge, above the "Buy" label.
  const float x = buy.min.x + buy.Width() * 0.2f;
  const Vec2 top(x, buy.max.y - 2);
  const Vec2 bottom(x, buy.min.y + 2);
  MouseAt(SDL_MOUSEBUTTONDOWN, buy.Center());
  const Image held = Frame();
  // Pushed down: its top strip is the background above, its bottom is the darkened face.
  EXPECT_FALSE(Shows(held.At(static_cast<int>(top.x), static_cast<int>(top.y)), face, 0.08f));
  const Color pressed = held.At(static_cast<int>(bottom.x), static_cast<int>(bottom.y));
  EXPECT_TRUE(Shows(pressed, face, 0.08f));
  EXPECT_LT(pressed.g, face.g * 0.8f);
  MouseAt(SDL_MOUSEBUTTONUP, buy.Center());
  const Image released = Frame(2);
  EXPECT_TRUE(Near(released.At(static_cast<int>(top.x), static_cast<int>(top.y)), face.r, face.g, face.b, 0.03f));
  EXPECT_EQ(Counter("Coins"), 100) << "the click bought a creature";
}

TEST_F(BoardWindowTest, HatchedAndBoughtCreaturesShowTheirLevelColourOnTheirSlots) {
  ASSERT_FALSE(Shows(LevelColor(0), LevelColor(1))) << "neighbouring levels must be told apart";
  ASSERT_FALSE(Shows(LevelColor(0), MaterialColor("SlotEmpty")));
  const std::int32_t hatched = HatchEgg();
  ASSERT_TRUE(Eggs().empty()) << "three clicks open the egg";
  ClickBuy();
  const auto levels = Levels();
  ASSERT_EQ(levels[static_cast<std::size_t>(hatched)], 0);
  ASSERT_EQ(std::count(levels.begin(), levels.end(), 0), 2) << "the bought creature is on the board";
  const Image frame = Frame();
  for (std::int32_t slot = 0; slot < Slots; ++slot) {
    const float share = ShareShowing(frame, slot, LevelColor(0));
    if (levels[static_cast<std::size_t>(slot)] == 0) {
      EXPECT_GT(share, 0.3f) << "slot " << slot << " holds a level-1 creature";
    } else {
      EXPECT_LT(share, 0.02f) << "slot " << slot << " is empty";
    }
  }
}

TEST_F(BoardWindowTest, AMouseDragMergesTwoEqualCreaturesIntoTheNextLevelsColour) {
  const std::int32_t from = HatchEgg();
  ClickBuy();
  std::int32_t to = -1;
  const auto before = Levels();
  for (std::int32_t i = 0; i < Slots; ++i) {
    if (i != from && before[static_cast<std::size_t>(i)] == 0) to = i;
  }
  ASSERT_NE(to, -1) << "no second creature to merge with";
  ASSERT_EQ(Counter("MaxItemLevel"), 1);

  DragMouse(SlotCentre(from), SlotCentre(to));
  const auto after = Levels();
  EXPECT_EQ(after[static_cast<std::size_t>(from)], -1) << "the dragged creature left its slot";
  EXPECT_EQ(after[static_cast<std::size_t>(to)], 1) << "the target rose a level";
  EXPECT_EQ(std::count_if(after.begin(), after.end(), [](std::int32_t idx) { return idx != -1; }), 1);
  EXPECT_EQ(Counter("MaxItemLevel"), 2) << "and so did the highest level";

  const Image frame = Frame();
  EXPECT_GT(ShareShowing(frame, to, LevelColor(1)), 0.3f) << "the target shows level 2's colour";
  EXPECT_LT(ShareShowing(frame, to, LevelColor(0)), 0.02f);
  EXPECT_LT(ShareShowing(frame, from, LevelColor(0)), 0.02f) << "nothing is left where the drag began";
  EXPECT_LT(ShareShowing(frame, from, LevelColor(1)), 0.02f);
}

}  // namespace
}  // namespace Vorn::Test
