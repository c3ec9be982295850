// The reward screen (content/templates/RewardScreen.template.json, placed by the demo scene
// content/scenes/RewardDemo.scene.json) in a window: the dial's bands, its needle swinging
// over them, the claim and decline buttons and the banner; then a claim with the mouse puts
// the simulated advert over everything with its countdown and close button: the end of the
// countdown pays the multiplied reward, and the advert stays until the player closes it.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "analytics/Register.h"
#include "analytics/sdk/Services.h"
#include "analytics/sdk/SimulatedAdNetwork.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/device/Device.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::Test {
namespace {

using Engine::Window::Image;
namespace Sdk = KelvoAnalytics::Sdk;

constexpr int Width = 270;
constexpr int Height = 480;

Sdk::AdNetworkSettings Network() {
  Sdk::AdNetworkSettings settings;
  settings.initLatency = 0;
  for (std::size_t i = 0; i < Sdk::AdFormatCount; ++i) {
    auto& format = settings.Of(static_cast<Sdk::AdFormat>(i));
    format.fillRate = 1;
    format.minLoadLatency = format.maxLoadLatency = 0.2f;
    format.displayFailureRate = format.closeEarlyRate = format.clickRate = 0;
  }
  settings.rewarded.length = 2;
  return settings;
}

class RewardScreenWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    Analytics::ResetProcessState();
    scoped = std::make_unique<Core::Packages::ScriptableORM::ScopedPreferenceStore>(store);
    auto network = std::make_unique<Sdk::SimulatedAdNetwork>(Network(), 3);
    network->SetInteractive(true);  // in a window the player closes the advert
    services = std::make_unique<Sdk::ScopedServices>(std::move(network), nullptr, nullptr);
    Open("RewardDemo", GameContent(), Width, Height);
    if (HasFatalFailure()) return;
    Frame(220);  // the level ends after three seconds
  }
  void TearDown() override {
    WindowTest::TearDown();
    services.reset();
    scoped.reset();
    Analytics::ResetProcessState();
  }
  Engine::SceneObject& Find(const char* name) const {
    auto* object = app->Find(name);
    if (!object) throw std::runtime_error(std::string("no object named ") + name);
    return *object;
  }
  Engine::Ui::UiArea RectOf(const char* name) const { return Find(name).GetComponent<Engine::Ui::UiRect>()->Rect(); }
  // The screen pixel two thirds along the needle from its hub, where the needle is now.
  Vec2 AlongNeedle() const {
    const Engine::Ui::UiArea hub = RectOf("Hub");
    const Vec3 across = Find("Needle").GetTransform().Rotation() * Vec3(-1, 0, 0);
    const float length = RectOf("Needle").Width() * 0.66f;
    return hub.Center() + Vec2(across.x, across.y) * length;
  }
  bool IsNeedle(const Image& frame, const Vec2& at) const {
    return Near(frame.At(static_cast<int>(at.x), static_cast<int>(at.y)), 0.96f, 0.96f, 1.0f, 0.1f);
  }
  void Click(const Vec2& screen) {
    Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y));
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y));
    Frame(2);
  }
  std::int32_t Coins() const {
    return app->GetSystem<Engine::AssetDatabase>()
        ->Get<QuantitativeResource::Models::QuantitativeResourceScriptableModel>("Coins")
        ->Amount();
  }

  Engine::MemoryPreferenceStore store;
  Engine::ScopedDevice device;
  std::unique_ptr<Core::Packages::ScriptableORM::ScopedPreferenceStore> scoped;
  std::unique_ptr<Sdk::ScopedServices> services;
};

TEST_F(RewardScreenWindowTest, TheDialsNeedleSwingsOverItsBandsAboveTheClaimAndDeclineButtons) {
  Image frame = Frame();
  const Vec2 first = AlongNeedle();
  EXPECT_TRUE(IsNeedle(frame, first)) << "the needle is drawn turned, where its rotation puts it";
  // The dial's bands: grey-blue x1 on the left, red x2.5 on the right, above the hub.
  const Engine::Ui::UiArea dial = RectOf("Dial");
  const auto band = [&](float share) {
    return frame.At(static_cast<int>(dial.min.x + dial.Width() * share), static_cast<int>(dial.Center().y + 4));
  };
  EXPECT_TRUE(Near(band(0.04f), 0.5f, 0.62f, 0.8f, 0.1f)) << "x1";
  EXPECT_TRUE(Near(band(0.96f), 0.95f, 0.3f, 0.32f, 0.1f)) << "x2.5";
  const Vec2 claim = RectOf("Claim").Center();
  EXPECT_TRUE(
      Near(frame.At(static_cast<int>(RectOf("Claim").min.x + 6), static_cast<int>(claim.y)), 0.3f, 0.78f, 0.28f, 0.1f))
      << "the green claim button";
  EXPECT_GT(CountDifferent(frame, static_cast<int>(RectOf("Decline").min.x), static_cast<int>(RectOf("Decline").min.y),
                           static_cast<int>(RectOf("Decline").max.x), static_cast<int>(RectOf("Decline").max.y), 0.07f,
                           0.1f, 0.18f),
            50)
      << "the decline button and its label";

  frame = Frame(20);
  const Vec2 later = AlongNeedle();
  EXPECT_GT(std::hypot(later.x - first.x, later.y - first.y), 10.0f) << "a third of a second later it has swung on";
  EXPECT_TRUE(IsNeedle(frame, later));
  EXPECT_FALSE(IsNeedle(frame, first)) << "and is no longer where it was";
}

TEST_F(RewardScreenWindowTest, AClaimPutsTheAdvertOverEverythingItPaysTheOfferWhenTheCountdownEndsAndStaysUntilClosed) {
  Frame(30);  // an advert has loaded, the claim is on
  const std::string offer = Find("Amount").GetComponent<Engine::Ui::UiText>()->Text();
  const std::int32_t before = Coins();
  Click(RectOf("Claim").Center());
  auto* network = (*services)->AdsAs<Sdk::SimulatedAdNetwork>();
  ASSERT_TRUE(network->IsShowing());
  Image frame = Frame();
  const Vec2 middle{Width / 2.0f, Height / 2.0f};
  EXPECT_TRUE(Near(frame.At(static_cast<int>(middle.x), static_cast<int>(middle.y + 40)), 0.1f, 0.55f, 0.6f, 0.1f))
      << "the advert's panel covers the reward screen";
  const auto countdown = network->Screen()->countdown->Text();
  EXPECT_EQ(countdown.rfind("Reward in ", 0), 0u) << countdown;
  frame = Frame(150);
  EXPECT_EQ(network->Screen()->countdown->Text(), "Reward earned");
  EXPECT_EQ(Coins() - before, std::stoi(offer)) << "the offer the label showed when the needle stopped";
  EXPECT_TRUE(network->IsShowing()) << "the advert stays until the player closes it";
  Click(network->Screen()->closeButton->GetComponent<Engine::Ui::UiRect>()->Rect().Center());
  Frame(2);
  EXPECT_FALSE(network->IsShowing());
  EXPECT_EQ(Coins() - before, std::stoi(offer)) << "paid once";
}

}  // namespace
}  // namespace Vorn::Test
