// Pointer events: what is under a pointer (user interface first, then colliders under the
// main camera), who receives down, drag and up, several pointers at once, canvas groups,
// buttons, and the scripted pointer.

#include <gtest/gtest.h>

#include "engine/input/PointerSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFixture.h"

using namespace Vorn;
using Engine::PointerSystem;
using Engine::Vec2;
using Engine::Vec3;
using Testing::PointerRecorder;

namespace {

// Sends pointer events at screen positions and checks which object hears them, through recorders
// that keep what they receive. The fixture sets up a 1000 by 1000 screen with a canvas and a main
// camera facing the world origin, so the screen centre (500, 500) lies over both a centred panel
// and a crate. A press picks its receiver when it goes down, and later moves and the release with
// the same pointer id go to that receiver. Most tests call the pointer system directly; the
// scripted one lets world steps move the pointer.
class PointerTest : public Testing::UiTest {
 protected:
  static constexpr float Size = 1000.0f;

  void SetUp() override {
    Ui().SetScreenSize(Vec2(Size));
    canvas = &MakeCanvas();
    auto& eye = world.Create("Camera");
    eye.SetTag(Engine::Camera::MainCameraTag);
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Engine::Camera>();
    // The camera's pixel size equals the screen size, so a pointer at (500, 500) becomes a ray
    // through the middle of the view.
    camera.pixelWidth = camera.pixelHeight = Size;
    Engine::PhysicsWorld::Of(world.App());
  }

  PointerSystem& Pointers() { return PointerSystem::Of(world.App()); }

  // A rectangle centred at `centre` (screen pixels) with a recorder on it.
  PointerRecorder& Panel(const std::string& name, Vec2 centre, Vec2 size, Engine::SceneObject* parent = nullptr) {
    // Taking away half the screen turns screen pixels into an offset from the middle: (200, 500)
    // becomes (-300, 0). The callers that pass a parent use the screen centre, where the offset is
    // zero.
    auto& rect = MakeRect(parent ? *parent : canvas->Owner(), name, size, centre - Vec2(Size * 0.5f));
    return rect.Owner().AddComponent<PointerRecorder>();
  }

  // A box collider at the world origin, under the middle of the screen.
  PointerRecorder& Crate(const std::string& name = "Crate", Vec3 at = Vec3(0.0f)) {
    auto& o = world.Create(name);
    o.GetTransform().SetPosition(at);
    // A side of 2 around the origin puts the face nearest the camera at z = -1, the hit depth that
    // a test below expects.
    o.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
    return o.AddComponent<PointerRecorder>();
  }

  Engine::Ui::Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(PointerTest, TheTopmostRectangleTakesThePressAndTheLaterSiblingIsOnTop) {
  auto& below = Panel("Below", Vec2(500), Vec2(300));
  // Both panels cover (500, 500): Below spans 350 to 650 and Above 450 to 550. Being created
  // second under the same canvas is all that puts Above on top.
  auto& above = Panel("Above", Vec2(500), Vec2(100));
  Pointers().PointerDown(0, Vec2(500));
  EXPECT_EQ(above.Count("down"), 1);
  EXPECT_EQ(below.Count("down"), 0);
  Pointers().PointerDown(1, Vec2(380, 500));  // outside Above, inside Below
  EXPECT_EQ(below.Count("down"), 1);

  // An overlay canvas lies over a camera canvas whatever their sorting orders.
  auto& cameraCanvas = MakeCanvas("CameraCanvas");
  cameraCanvas.mode = Engine::Ui::CanvasMode::OnCamera;
  cameraCanvas.drawOrder = 100;
  auto& onCamera = Panel("OnCamera", Vec2(500), Vec2(50), &cameraCanvas.Owner());
  // The earlier presses are still held, so this one uses a new id. Above is hit again and its
  // count goes from 1 to 2, despite the other canvas's draw order of 100.
  Pointers().PointerDown(2, Vec2(500));
  EXPECT_EQ(onCamera.Count("down"), 0);
  EXPECT_EQ(above.Count("down"), 2);
}

TEST_F(PointerTest, UserInterfaceComesBeforeCollidersAndCollidersGetTheRest) {
  auto& crate = Crate();
  auto& panel = Panel("Panel", Vec2(500), Vec2(100));
  Pointers().PointerDown(0, Vec2(500));
  Pointers().PointerUp(0, Vec2(500));
  EXPECT_EQ(panel.Kinds(), (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(crate.entries.empty());

  // Switching the panel off uncovers the crate behind it. The press before was released, so
  // pointer 0 can go down again.
  panel.Owner().SetActive(false);
  Pointers().PointerDown(0, Vec2(500));
  ASSERT_EQ(crate.Count("down"), 1);
  const auto& e = crate.entries[0].event;
  EXPECT_FALSE(e.currentIsUi);
  EXPECT_NEAR(e.worldPosition.z, -1.0f, 1e-3f) << "the near face of the crate";
  EXPECT_EQ(e.pressObject.Get(), &crate.Owner());
}

TEST_F(PointerTest, CanvasGroupsLetThePointerThroughOrSwallowIt) {
  auto& crate = Crate();
  auto& panel = Panel("Panel", Vec2(500), Vec2(100));
  auto& group = panel.Owner().AddComponent<Engine::Ui::CanvasGroup>();

  group.interactable = false;
  Pointers().PointerDown(0, Vec2(500));
  Pointers().PointerUp(0, Vec2(500));
  EXPECT_TRUE(panel.entries.empty()) << "a non-interactable group receives nothing";
  EXPECT_TRUE(crate.entries.empty()) << "but still takes the pointer";

  group.interactable = true;
  group.blocksPointer = false;
  Pointers().PointerDown(0, Vec2(500));
  EXPECT_TRUE(panel.entries.empty());
  EXPECT_EQ(crate.Count("down"), 1) << "the pointer passes through to the collider";
  // Ends the crate's press before pointer 0 goes down again. It leaves the crate with an extra
  // `up`, which is why the last check counts presses and not entries.
  Pointers().PointerUp(0, Vec2(500));

  auto& inner = Panel("Inner", Vec2(500), Vec2(50), &panel.Owner());
  // The outer group's blocksPointer is still false here. Without overridesParents the inner panel
  // would let the pointer through as its parent does.
  inner.Owner().AddComponent<Engine::Ui::CanvasGroup>().overridesParents = true;
  Pointers().PointerDown(0, Vec2(500));
  EXPECT_EQ(inner.Count("down"), 1) << "a group that ignores its parents takes the pointer again";
  EXPECT_EQ(crate.Count("down"), 1);
}

TEST_F(PointerTest, DragAndUpGoToThePressedObjectAndCarryWhatIsUnderThePointerNow) {
  auto& a = Panel("A", Vec2(200, 500), Vec2(100));
  auto& b = Panel("B", Vec2(800, 500), Vec2(100));
  auto& button = a.Owner().AddComponent<Engine::Ui::UiButton>();
  int clicks = 0;
  button.onClick.AddListener(Engine::Callback::From([&] { ++clicks; }));

  Pointers().PointerDown(0, Vec2(200, 500));
  Pointers().PointerMove(0, Vec2(210, 500));
  Pointers().PointerMove(0, Vec2(800, 510));
  Pointers().PointerUp(0, Vec2(800, 510));
  // B is under the pointer at the end but was not pressed, so it hears nothing and shows up as
  // currentObject in A's events.
  EXPECT_TRUE(b.entries.empty());
  ASSERT_EQ(a.Kinds(), (std::vector<std::string>{"down", "drag", "drag", "up"}));
  const auto& first = a.entries[1].event;
  EXPECT_EQ(first.delta, Vec2(10, 0));
  EXPECT_EQ(first.currentObject.Get(), &a.Owner());
  const auto& second = a.entries[2].event;
  // The delta runs from the previous position, not from the press: 800 - 210 = 590 and 510 - 500 =
  // 10.
  EXPECT_EQ(second.delta, Vec2(590, 10));
  EXPECT_EQ(second.pressObject.Get(), &a.Owner());
  EXPECT_EQ(second.currentObject.Get(), &b.Owner());
  EXPECT_EQ(second.pressPosition, Vec2(200, 500));
  EXPECT_EQ(a.entries[3].event.currentObject.Get(), &b.Owner());
  EXPECT_EQ(clicks, 0) << "released elsewhere: no click";

  Pointers().PointerDown(0, Vec2(200, 500));
  // A spans 150 to 250 across and 450 to 550 down, so this point is still on it and the drag does
  // not cost the click.
  Pointers().PointerMove(0, Vec2(220, 520));
  Pointers().PointerUp(0, Vec2(220, 520));
  EXPECT_EQ(clicks, 1) << "released over the pressed button";
}

TEST_F(PointerTest, SeveralTouchesAreTrackedApartByTheirIds) {
  auto& left = Panel("Left", Vec2(200, 500), Vec2(100));
  auto& right = Panel("Right", Vec2(800, 500), Vec2(100));
  Pointers().PointerDown(0, Vec2(200, 500));
  Pointers().PointerDown(1, Vec2(800, 500));
  EXPECT_EQ(Pointers().PressedCount(), 2u);
  // The two pointers' events are interleaved on purpose, so a position or receiver shared between
  // ids would show in the records.
  Pointers().PointerMove(1, Vec2(790, 500));
  Pointers().PointerMove(0, Vec2(230, 500));
  Pointers().PointerUp(1, Vec2(790, 500));
  Pointers().PointerMove(0, Vec2(240, 500));
  Pointers().PointerUp(0, Vec2(240, 500));
  Pointers().PointerMove(0, Vec2(300, 500));  // not down any more: ignored

  ASSERT_EQ(left.Kinds(), (std::vector<std::string>{"down", "drag", "drag", "up"}));
  ASSERT_EQ(right.Kinds(), (std::vector<std::string>{"down", "drag", "up"}));
  for (const auto& e : left.entries) EXPECT_EQ(e.event.pointerId, 0);
  for (const auto& e : right.entries) EXPECT_EQ(e.event.pointerId, 1);
  // 240 - 230 = 10: pointer 1's release in between leaves pointer 0's last position alone.
  EXPECT_EQ(left.entries[2].event.delta, Vec2(10, 0));
  EXPECT_EQ(Pointers().PressedCount(), 0u);
}

TEST_F(PointerTest, AReceiverDestroyedDuringAPressGetsNothingMoreAndNothingBreaks) {
  auto& a = Panel("A", Vec2(500), Vec2(100));
  Pointers().PointerDown(0, Vec2(500));
  // Takes the receiver away while its press is held. From here on `a` refers to a destroyed object
  // and must not be used. The release still has to drop the press from the count.
  world.App().DestroyImmediate(a.Owner());
  Pointers().PointerMove(0, Vec2(520, 500));
  Pointers().PointerUp(0, Vec2(520, 500));
  EXPECT_EQ(Pointers().PressedCount(), 0u);
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
}

TEST_F(PointerTest, AScriptedPointerPressesMovesHoldsAndReleasesOverFrames) {
  auto& a = Panel("A", Vec2(500), Vec2(100));
  // The steps take 1 frame for the press, 4 for the move, 2 for the hold and 1 for the release,
  // and the world steps below follow that count.
  auto& script = Pointers().Script(7).PressAt(Vec2(500)).MoveTo(Vec2(540, 500), 4).Hold(2).Release();
  world.Step();
  EXPECT_EQ(a.Kinds(), (std::vector<std::string>{"down"}));
  world.Step(4);
  ASSERT_EQ(a.Count("drag"), 4);
  // 40 pixels over 4 frames is 10 a frame, so the first drag is at 510 and the last at 540. Entry
  // 0 is the press, which makes the drags entries 1 to 4.
  EXPECT_EQ(a.entries[1].event.position, Vec2(510, 500));
  EXPECT_EQ(a.entries[4].event.position, Vec2(540, 500));
  EXPECT_EQ(a.entries[4].event.source, Engine::PointerSource::Scripted);
  world.Step(2);
  EXPECT_EQ(a.entries.size(), 5u) << "holding sends nothing";
  EXPECT_FALSE(script.IsDone());
  world.Step();
  EXPECT_EQ(a.entries.back().kind, "up");
  EXPECT_EQ(a.entries.back().event.pointerId, 7);
  EXPECT_TRUE(script.IsDone());
  world.Step(3);
  // One press, four drags and one release make 6; the finished script adds nothing in later
  // frames.
  EXPECT_EQ(a.entries.size(), 6u);
}
