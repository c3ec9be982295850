// Eating in a level, assembled in code as a level's scene assembles it: a creature whose two
// mouths (one for berries, one for flowers) stay open only when the level's food kind is
// theirs, food of several kinds and categories, evolution points and levels from the kills,
// the bar and level label of the presenter, the creature's flash, and the "+N" marks that
// come from a pool and go back to it.

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actions/Delay.h"
#include "core/components/EnabledHandler.h"
#include "core/components/StartHandler.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "core/protoelements/ProgressBar.h"
#include "core/protoelements/RefreshProgressAmount.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/brumo/EvolutionMaterialEffect.h"
#include "game/brumo/PortToSceneEvent.h"
#include "game/brumo/actions/ApplyEvolutionPoints.h"
#include "game/brumo/actions/CheckEatableType.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "game/brumo/components/ui/EatPresenter.h"
#include "game/brumo/components/ui/EatPresentersPool.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "modules/evolution/EvolutionDataComponent.h"
#include "modules/evolution/EvolutionDataHolder.h"
#include "modules/evolution/EvolutionPresenter.h"
#include "modules/killer/TriggerKillerComponent.h"
#include "modules/killer/TriggerKillerReceiverComponent.h"
#include "modules/merge/examples/actions/DisactivateSceneObject.h"
#include "modules/merge/examples/components/SceneObjectHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "modules/tags/PlayerTag.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using Core::Packages::ProtoElements::ProgressBar;
using Core::Packages::ProtoElements::RefreshProgressAmount;
using DragMergeMatch::Examples::Actions::DisactivateSceneObject;
using DragMergeMatch::Examples::Components::SceneObjectHolder;
using Engine::Color;
using Engine::Vec3;
using EvolutionSystem::Components::EvolutionDataComponent;
using EvolutionSystem::Components::EvolutionDataHolder;
using EvolutionSystem::Components::EvolutionPresenter;
using ::Game::Brumo::Actions::CheckEatableType;
using ::Game::Brumo::Components::EnvironmentScriptableListHolder;
using ::Game::Brumo::Components::UI::EatPresenter;
using ::Game::Brumo::Components::UI::EatPresentersPool;
using ::Game::Brumo::Models::EatableType;
using ::Game::Brumo::Models::EnvironmentModel;
using ::Game::Brumo::Models::EnvironmentScriptableList;
using QuantitativeResource::Components::QuantitativeResourceHandler;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;
using SimpleTriggerKiller::Components::TriggerKillerComponent;
using SimpleTriggerKiller::Components::TriggerKillerReceiverComponent;
using ApplyEvolutionPoints = Vorn::Game::Brumo::Actions::ApplyEvolutionPoints;

constexpr float Step = 0.02f;
constexpr float MarkLife = 0.5f;
const Vec3 Parked{0, 0, -50};

class EatingTest : public WorldTest {
 protected:
  void SetUp() override {
    Engine::PhysicsWorld::Of(world.App());
    maximalLevel.SetAmount(1);
    for (EatableType kind : {EatableType::Berry, EatableType::Flowers, EatableType::Victims}) {
      auto entry = std::make_shared<EnvironmentModel>();
      entry->SetEatableTarget(kind);
      environments.Data()->push_back(entry);
    }
    skin.SetColor(Engine::Material::EmissionColorName, {0, 0, 0, 1});
  }

  // The level's evolution read-out: a bar redrawn on every change, the level label, the
  // presenter, and the pool of "+N" marks.
  void MakeHud() {
    GraphBuilder bar("Bar");
    bar.Component<Core::Components::TransformComponent>();
    fill = &bar.Object().CreateChild("Fill").AddComponent<Engine::Ui::UiRect>();
    fill->size = Engine::Vec2(300, 20);
    levelBar = &bar.Component<ProgressBar>();
    levelBar->SetProgressBarAmountTransform(fill);
    auto& redraw = bar.Action<RefreshProgressAmount>();
    GraphBuilder::Connect(levelBar->ValueChanged, redraw.Execute);
    world.Spawn(bar.Release());

    GraphBuilder hud("Hud");
    label = &hud.Object().CreateChild("Level").AddComponent<Engine::Ui::UiText>();
    presenter = &hud.Component<EvolutionPresenter>();
    presenter->levelBar.Reset(levelBar);
    presenter->level.Reset(label);
    world.Spawn(hud.Release());

    GraphBuilder marks("Marks");
    pool = &marks.Component<EatPresentersPool>();
    pool->SetPoolSize(2);
    pool->presenterPrefab.Reset(markTemplate.get());
    world.Spawn(marks.Release());
  }

  // One "+N" mark: shown for MarkLife seconds, then back to its pool and hidden, by its own
  // graph.
  void MakeMarkTemplate() {
    GraphBuilder mark("Mark");
    auto& text = mark.Object().AddComponent<Engine::Ui::UiText>();
    auto& presenterOfMark = mark.Component<EatPresenter>();
    presenterOfMark.text.Reset(&text);
    auto& enabled = mark.Component<Core::Components::EnabledHandler>();
    auto& tick = mark.Component<Core::Components::UpdateHandler>();
    auto& back = mark.Component<PortToSceneEvent>();
    back.onCall.AddCall(presenterOfMark, "", "ReturnToPool");
    mark.Component<SceneObjectHolder>().sceneObjectComponent.Reset(&mark.Object());
    auto& wait = mark.Action<Core::Actions::Delay>();
    wait.DelayTime = MarkLife;
    auto& hide = mark.Action<DisactivateSceneObject>();
    GraphBuilder::Connect(enabled.OnEnabled, wait.Call);
    GraphBuilder::Connect(tick.OnUpdate, wait.Execute);
    GraphBuilder::Connect(wait.OnTimeElapsed, back.Reset);
    GraphBuilder::Connect(wait.OnTimeElapsed, hide.Execute);
    markTemplate = mark.Release();
  }

  // A mouth on the creature: a trigger with a killer that scores into the creature's
  // evolution, and that closes itself at the start unless the level's food is `food`.
  TriggerKillerComponent& MakeMouth(Engine::SceneObject& creature, const std::string& name, EatableType food) {
    GraphBuilder mouth(name);
    mouth.Object().GetTransform().SetLocalPosition({0, 0, 1});
    auto& trigger = mouth.Object().AddComponent<Engine::SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(0.6f);
    auto& killer = mouth.Component<TriggerKillerComponent>();
    killer.canKillPlayers = false;
    killer.canKillNonPlayers = food == EatableType::Berry;
    killer.canKillOther = food == EatableType::Flowers;
    mouth.Component<EvolutionDataHolder>().evolutionDataComponent.Reset(data);
    mouth.Component<QuantitativeResourceHandler>().quantitativeResource.Reset(&maximalLevel);
    mouth.Component<EnvironmentScriptableListHolder>().SetEnvironment(&environments);
    mouth.Component<SceneObjectHolder>().sceneObjectComponent.Reset(&mouth.Object());
    auto& opened = mouth.Component<Core::Components::EnabledHandler>();
    auto& apply = mouth.Action<ApplyEvolutionPoints>();
    auto& kind = mouth.Action<CheckEatableType>();
    auto& close = mouth.Action<DisactivateSceneObject>();
    GraphBuilder::Connect(killer.Killed, apply.Execute);
    GraphBuilder::Connect(opened.OnEnabled, kind.Execute);
    for (auto [port, portKind] : {std::pair{&kind.Berry, EatableType::Berry},
                                  {&kind.Flowers, EatableType::Flowers},
                                  {&kind.Trees, EatableType::Trees},
                                  {&kind.Victims, EatableType::Victims},
                                  {&kind.Eggs, EatableType::Eggs}}) {
      if (portKind != food) GraphBuilder::Connect(*port, close.Execute);
    }
    creature.AddChild(mouth.Release());
    return killer;
  }

  // The creature: a kinematic body tagged as the player, its evolution (3 points a level)
  // wired to the read-out, a body that flashes, and its two mouths.
  void MakeCreature() {
    GraphBuilder root("Creature");
    root.Object().GetTransform().SetPosition(Parked);
    root.Object().AddComponent<Engine::CapsuleCollider>();
    root.Object().AddComponent<Engine::Rigidbody>().SetKinematic(true);
    root.Component<BaseTags::Components::PlayerTag>();
    data = &root.Component<EvolutionDataComponent>();
    data->pointsForNextLevel = 3;
    presenter->SetEvolutionData(data);

    GraphBuilder body("Body");
    renderer = &body.Object().AddComponent<Engine::MeshRenderer>();
    renderer->sharedMaterials = {Engine::Ref<Engine::Material>(&skin)};
    effect = &body.Component<EvolutionMaterialEffect>();
    root.Object().AddChild(body.Release());

    data->onPointsChanged.AddCall(*presenter, "", "OnRefresh");
    data->onPointsChanged.AddCall(*pool, "", "InstantiatePoolObjectMethod");
    data->onLevelChanged.AddCall(*presenter, "", "OnRefresh");
    data->onLevelChanged.AddCall(*effect, "", "Generate");

    berryMouth = &MakeMouth(root.Object(), "BerryMouth", EatableType::Berry);
    flowerMouth = &MakeMouth(root.Object(), "FlowerMouth", EatableType::Flowers);
    creature = &world.Spawn(root.Release());
  }

  void MakeLevel() {
    MakeMarkTemplate();
    MakeHud();
    MakeCreature();
  }

  // Still food: a trigger ball with a receiver whose graph hides it when it is eaten.
  TriggerKillerReceiverComponent& Food(const std::string& name, const Vec3& at, bool isPlayer, bool isOther) {
    GraphBuilder food(name);
    food.Object().GetTransform().SetPosition(at);
    food.Object().AddComponent<Engine::SphereCollider>().SetTrigger(true);
    auto& receiver = food.Component<TriggerKillerReceiverComponent>();
    receiver.isPlayer = isPlayer;
    receiver.isOther = isOther;
    food.Component<SceneObjectHolder>().sceneObjectComponent.Reset(&food.Object());
    auto& hide = food.Action<DisactivateSceneObject>();
    GraphBuilder::Connect(receiver.Killed, hide.Execute);
    world.Spawn(food.Release());
    return receiver;
  }

  // The creature's mouths over `at` for a few physics steps, then away again.
  void Bite(const Vec3& at, int restSteps = 3) {
    creature->GetTransform().SetPosition(at - Vec3{0, 0, 1});
    world.Step(3, Step);
    creature->GetTransform().SetPosition(Parked);
    world.Step(restSteps, Step);
  }

  Color Emission() const { return renderer->DrawnMaterial(0)->GetColor(Engine::Material::EmissionColorName); }
  std::vector<std::string> ShownMarks() const {
    std::vector<std::string> shown;
    for (const auto& mark : pool->PoolItems()) {
      if (mark && mark->Owner().ActiveSelf()) shown.push_back(mark->text->Text());
    }
    return shown;
  }

  QuantitativeResourceScriptableModel maximalLevel{"MaxItemLevel"};
  EnvironmentScriptableList environments{"Environments"};
  Engine::Material skin{"Skin"};
  std::unique_ptr<Engine::SceneObject> markTemplate;
  Engine::Ui::UiRect* fill = nullptr;
  ProgressBar* levelBar = nullptr;
  Engine::Ui::UiText* label = nullptr;
  EvolutionPresenter* presenter = nullptr;
  EatPresentersPool* pool = nullptr;
  EvolutionDataComponent* data = nullptr;
  Engine::MeshRenderer* renderer = nullptr;
  EvolutionMaterialEffect* effect = nullptr;
  TriggerKillerComponent* berryMouth = nullptr;
  TriggerKillerComponent* flowerMouth = nullptr;
  Engine::SceneObject* creature = nullptr;
};

struct KindCase {
  std::int32_t maximalLevel;
  bool berryMouthOpen, flowerMouthOpen;
  std::vector<std::string> eaten;
};

class EatingByKind : public EatingTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EatingByKind, TheLevelsFoodKindOpensOneMouthAndItsSettingsDecideWhatIsEaten) {
  const KindCase& c = GetParam();
  maximalLevel.SetAmount(c.maximalLevel);
  MakeLevel();
  EXPECT_EQ(berryMouth->Owner().ActiveSelf(), c.berryMouthOpen);
  EXPECT_EQ(flowerMouth->Owner().ActiveSelf(), c.flowerMouthOpen);

  // Berries are plain receivers, flowers are "other", the rival creature is a player: the
  // berry mouth spares others, the flower mouth non-players, and neither eats players.
  std::vector<TriggerKillerReceiverComponent*> food{
      &Food("Berry 1", {5, 0, 0}, false, false), &Food("Flower 1", {10, 0, 0}, false, true),
      &Food("Rival", {15, 0, 0}, true, false), &Food("Berry 2", {20, 0, 0}, false, false),
      &Food("Flower 2", {25, 0, 0}, false, true)};
  for (const auto* f : food) Bite(f->GetTransform().Position());

  std::vector<std::string> eaten;
  for (const auto* f : food) {
    if (!f->Owner().ActiveSelf()) eaten.push_back(f->Owner().Name());
  }
  EXPECT_EQ(eaten, c.eaten);
  EXPECT_EQ(data->currentLevelPoints, static_cast<std::int32_t>(c.eaten.size()));
  EXPECT_EQ(data->currentLevel, 1);
  EXPECT_FALSE(world.LogLines().Contains("[error]"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EatingByKind,
                         ::testing::Values(KindCase{1, true, false, {"Berry 1", "Berry 2"}},
                                           KindCase{2, false, true, {"Flower 1", "Flower 2"}},
                                           // Victims: neither mouth is for them, nothing here is eaten.
                                           KindCase{3, false, false, {}}));

TEST_F(EatingTest, KillsScoreIntoTheEvolutionWhichTheBarShowsAndALevelUpFlashesTheCreature) {
  MakeLevel();
  auto& first = Food("Berry 1", {5, 0, 0}, false, false);
  auto& second = Food("Berry 2", {10, 0, 0}, false, false);
  second.pointsForKill = 3;
  Bite(first.GetTransform().Position());
  EXPECT_EQ(data->currentLevelPoints, 1);
  EXPECT_NEAR(levelBar->ProgressValue(), 1.0f / 3.0f, 1e-6f);
  EXPECT_FLOAT_EQ(levelBar->progressTextMultiplier, 3.0f);
  EXPECT_NEAR(fill->OffsetMax().x, 150.0f - 200.0f, 1e-3f)
      << "the bar's own graph drew a third of the fill: its right edge 200 in from where it was";
  EXPECT_EQ(label->Text(), "1");
  EXPECT_EQ(Emission(), (Color{0, 0, 0, 1})) << "no flash without a new level";

  // 1 + 3 points: level 2 with 1 point over; the creature glows up to white and back.
  Bite(second.GetTransform().Position(), 0);
  EXPECT_EQ(data->currentLevel, 2);
  EXPECT_EQ(data->currentLevelPoints, 1);
  EXPECT_NEAR(levelBar->ProgressValue(), 1.0f / 3.0f, 1e-6f);
  EXPECT_EQ(label->Text(), "2");
  float brightest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    world.Step(1, 1.0f / 60.0f);
    brightest = std::max(brightest, Emission().r);
  }
  EXPECT_GT(brightest, 0.9f);
  EXPECT_EQ(Emission(), (Color{0, 0, 0, 1})) << "back where it started after twice a quarter second";
  EXPECT_EQ(skin.GetColor(Engine::Material::EmissionColorName), (Color{0, 0, 0, 1}))
      << "the flash changes the renderer's own copy, never the shared material";

  // A flash asked for while one runs finishes that one first: no glow is left behind.
  effect->Generate();
  world.Step(9, 1.0f / 60.0f);
  EXPECT_GT(Emission().r, 0.3f);
  effect->Generate();
  world.Step(30, 1.0f / 60.0f);
  EXPECT_EQ(Emission(), (Color{0, 0, 0, 1}));
}

TEST_F(EatingTest, EveryGainShowsAMarkThatGoesBackToThePoolAndIsShownAgain) {
  MakeLevel();
  ASSERT_EQ(pool->PoolItems().size(), 2u);
  auto& berry = Food("Berry", {5, 0, 0}, false, false);
  auto& melon = Food("Melon", {10, 0, 0}, false, false);
  melon.pointsForKill = 2;
  // A berry that grows again once the creature is gone, to be eaten again and again.
  const auto eatBerry = [&](int restSteps) {
    Bite(berry.GetTransform().Position(), restSteps);
    berry.Owner().SetActive(true);
  };

  eatBerry(0);
  EXPECT_EQ(ShownMarks(), (std::vector<std::string>{"+1"}));
  Bite(melon.GetTransform().Position(), 0);
  EXPECT_EQ(ShownMarks(), (std::vector<std::string>{"+1", "+2"}));
  world.Step(static_cast<int>(MarkLife / Step) + 2, Step);
  EXPECT_TRUE(ShownMarks().empty()) << "each mark's graph hid it after its time";
  EXPECT_EQ(pool->PoolQueue().size(), 2u) << "and gave it back";

  // Kills spaced wider than a mark's life never need a third mark.
  for (int i = 0; i < 4; ++i) eatBerry(static_cast<int>(MarkLife / Step) + 2);
  EXPECT_EQ(pool->PoolItems().size(), 2u);
  EXPECT_EQ(pool->PoolQueue().size(), 2u);

  // Three kills within one mark's life: the pool grows by its size once.
  for (int i = 0; i < 3; ++i) eatBerry(0);
  EXPECT_EQ(ShownMarks(), (std::vector<std::string>{"+1", "+1", "+1"}));
  EXPECT_EQ(pool->PoolItems().size(), 4u);
  EXPECT_EQ(data->currentLevel, 4) << "1 + 2 + 4 + 3 = 10 points at 3 a level";
  EXPECT_EQ(data->currentLevelPoints, 1);
  EXPECT_FALSE(world.LogLines().Contains("[error]"));
}

TEST_F(EatingTest, MissingPiecesAreReportedAndTheLevelGoesOn) {
  // A maximal item level the environment list does not reach: the kind check stops its
  // chain with the list's words, so the mouth stays as it was.
  maximalLevel.SetAmount(0);
  MakeLevel();
  EXPECT_TRUE(world.LogLines().Contains("Environments: level 0 has no entry in the environment list (3 entries"));
  EXPECT_TRUE(berryMouth->Owner().ActiveSelf());

  // Scoring chained to something other than a kill finds no kill.
  GraphBuilder stray("Stray");
  stray.Component<TriggerKillerComponent>();
  stray.Component<EvolutionDataHolder>().evolutionDataComponent.Reset(data);
  auto& start = stray.Component<Core::Components::StartHandler>();
  auto& apply = stray.Action<ApplyEvolutionPoints>();
  auto& after = stray.Action<Recorder>();
  GraphBuilder::Connect(start.OnStart, apply.Execute);
  GraphBuilder::Connect(apply.OnExecuted, after.Execute);
  world.Spawn(stray.Release());
  world.Step();
  EXPECT_TRUE(world.LogLines().Contains(
      "ApplyEvolutionPoints on 'Stray': its killer has killed nothing yet; chain it to the killer's Killed"));
  EXPECT_EQ(after.count, 0);
  EXPECT_EQ(data->currentLevelPoints, 0);

  struct Case {
    const char* name;
    std::function<void(Engine::SceneObject&)> build;
    const char* message;
  };
  auto plainObject = World::Inert("Plain");
  const Case cases[] = {
      {"a pool without its template", [](Engine::SceneObject&) {}, "presenterPrefab is not set"},
      {"a pool whose template is no mark",
       [&](Engine::SceneObject& o) { o.GetComponent<EatPresentersPool>()->presenterPrefab.Reset(plainObject.get()); },
       "presenterPrefab 'Plain' has no Game.Brumo.Components.UI.EatPresenter on its root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GraphBuilder g("Marks");
    g.Component<EatPresentersPool>();
    c.build(g.Object());
    world.Spawn(g.Release());
    EXPECT_TRUE(world.LogLines().Contains(std::string(c.message) + " (Game.Brumo.Components.UI.EatPresentersPool"));
  }
  GraphBuilder bare("Bare");
  bare.Component<EvolutionMaterialEffect>();
  world.Spawn(bare.Release());
  EXPECT_TRUE(world.LogLines().Contains("_renderer is not set (EvolutionMaterialEffect on 'Bare'"));
}

}  // namespace
}  // namespace Vorn::Testing::Brumo
