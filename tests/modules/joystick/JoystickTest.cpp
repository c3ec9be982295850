// The virtual joystick: the three modes driven by real pointer events on a canvas, the
// axis and pressed flag, the order of ports and event lists, configuration errors, and
// the simple transform movers that read an axis.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/input/PointerSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "modules/joystick/Drag.h"
#include "modules/joystick/HideBody.h"
#include "modules/joystick/HideHandle.h"
#include "modules/joystick/Joystick.h"
#include "modules/joystick/PointerDown.h"
#include "modules/joystick/PointerUp.h"
#include "modules/joystick/ShowBody.h"
#include "modules/joystick/ShowHandle.h"
#include "modules/joystick/TransformMovable.h"
#include "modules/joystick/TransformMove.h"
#include "modules/joystick/TransformRotatable.h"
#include "modules/joystick/TransformRotate.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::Core::Packages::Joystick;
using Components::Joystick;
using Components::JoystickPosition;
using Engine::PointerSystem;
using Engine::Vec2;
using Engine::Vec3;
using Testing::GraphBuilder;

namespace {

// Drives the joystick through the pointer system and reads back the body and handle positions, the
// axis and the pressed flag. Rig builds the canvas, touch area and action graph and spawns them
// into a world; a press, move or release then passes from the pointer system to the joystick,
// whose ports run the actions that move the parts. Most tests use the fixture's world, while table
// tests make a new world per row so that positions and log lines do not carry over. Expected
// positions are in the touch area's units measured from its middle, whereas presses are given in
// screen pixels.
constexpr float Screen = 1000;
// The touch area's middle on screen. At one pixel per unit a press at Centre + (150, 150), pixel
// (650, 650), therefore corresponds to the anchored position (150, 150).
constexpr Vec2 Centre{500, 500};

void ExpectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// An overlay canvas filling the screen, a touch area of 400 units in its middle, a body of
// 200 units (radius 100) and a handle at the area's pivot, and the joystick's graph: its
// three ports drive the three geometry actions.
struct Rig {
  // These pointers do not own anything. The objects pass to the world at the end of the
  // constructor, so a Rig must not be used after its world is gone.
  Joystick* joystick = nullptr;
  Engine::Ui::UiRect* body = nullptr;
  Engine::Ui::UiRect* handle = nullptr;
  Engine::Ui::Canvas* canvas = nullptr;
  // Connected to the down port after the PointerDown action; its count tells a listener whether
  // the port has already run.
  Testing::Recorder* afterDown = nullptr;

  // Builds the whole hierarchy first and spawns it last, so the mode, the parts and both
  // callbacks' changes are in place when the joystick starts. The callback `more` can add to the
  // joystick's object, and `canvasSetup` can alter the canvas before the touch area exists.
  Rig(Testing::World& world, JoystickPosition mode, float pixelsPerUnit = 1, float bodyWidth = 200,
      bool withBody = true, const std::function<void(GraphBuilder&)>& more = {},
      const std::function<void(Engine::Ui::Canvas&)>& canvasSetup = {}) {
    Engine::Ui::UiSystem::Of(world.App()).SetScreenSize(Vec2(Screen));
    auto root = Testing::World::Inert("Canvas");
    canvas = &root->AddComponent<Engine::Ui::Canvas>();
    canvas->fixedScale = pixelsPerUnit;
    root->AddComponent<Engine::Ui::UiRect>();
    // Runs after the root has its UiRect, because a callback may fetch that rect to resize it.
    if (canvasSetup) canvasSetup(*canvas);

    GraphBuilder g("TouchArea");
    auto& area = g.Object().AddComponent<Engine::Ui::UiRect>();
    // At one pixel per unit this spans pixels 300 to 700 on both axes, so the off-body presses at
    // 150 units from the middle still land on it.
    area.size = Vec2(400);
    g.Object().AddComponent<Engine::Ui::UiImage>();
    // Body and handle are siblings under the touch area, so their anchored positions share one
    // frame and can be compared directly.
    body = &Child(g.Object(), "Body", bodyWidth);
    handle = &Child(g.Object(), "Handle", 80);
    joystick = &g.Component<Joystick>();
    joystick->joystickPosition = mode;
    // Skipping this leaves the reference null, which is how the missing-part case is made.
    if (withBody) joystick->body = body;
    joystick->handle = handle;
    GraphBuilder::Connect(joystick->PointerDownPort, g.Action<Actions::PointerDown>().Execute);
    GraphBuilder::Connect(joystick->PointerDragPort, g.Action<Actions::Drag>().Execute);
    GraphBuilder::Connect(joystick->PointerUpPort, g.Action<Actions::PointerUp>().Execute);
    afterDown = &g.Action<Testing::Recorder>();
    GraphBuilder::Connect(joystick->PointerDownPort, afterDown->Execute);
    // Must come before Release, while the builder still holds the object that new actions are
    // added to.
    if (more) more(g);
    // Release hands the finished object to the canvas root, and the root then moves into the
    // world; the raw pointers gathered above go on being used after both transfers.
    root->AddChild(g.Release());
    world.Spawn(std::move(root));
  }

  // Body and handle show graphics but let presses through to the touch area.
  static Engine::Ui::UiRect& Child(Engine::SceneObject& parent, const char* name, float width) {
    auto& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<Engine::Ui::UiRect>();
    rect.size = Vec2(width);
    o.AddComponent<Engine::Ui::UiImage>().takesPointer = false;
    return rect;
  }
};

class JoystickTest : public Testing::WorldTest {
 protected:
  PointerSystem& Pointers() { return PointerSystem::Of(world.App()); }
};

}  // namespace

TEST_F(JoystickTest, EachModePlacesBodyAndHandleAndGivesTheAxis) {
  struct Case {
    JoystickPosition mode;
    Vec2 press;  // screen pixels
    Vec2 drag;
    // Positions are in the touch area's units from its middle, not pixels. The handle is expected
    // at this same place right after the press.
    Vec2 bodyAfterPress;
    Vec2 bodyAfterDrag;
    Vec2 handleAfterDrag;
    // Finger offset from the body over the radius of 100, shortened to length 1 if longer. With
    // the body at (150, 150) and the finger at (150, 80) the offset is (0, -70), which gives (0,
    // -0.7).
    Vec2 axis;
  };
  const Case cases[] = {
      // Twice the radius to the right: the axis is clamped, the handle sits on the rim.
      {JoystickPosition::Fixed, Centre, Centre + Vec2(200, 0), {0, 0}, {0, 0}, {100, 0}, {1, 0}},
      {JoystickPosition::FloatingFixed, Centre, Centre + Vec2(200, 0), {0, 0}, {0, 0}, {100, 0}, {1, 0}},
      // The body follows the finger by one radius; the axis comes from before the move.
      {JoystickPosition::Floating, Centre, Centre + Vec2(200, 0), {0, 0}, {100, 0}, {200, 0}, {1, 0}},
      // A press off the body: a fixed body stays, a floating one jumps under the finger.
      {JoystickPosition::Fixed, Centre + Vec2(150, 150), Centre + Vec2(0, 50), {0, 0}, {0, 0}, {0, 50}, {0, 0.5f}},
      {JoystickPosition::FloatingFixed,
       Centre + Vec2(150, 150),
       Centre + Vec2(150, 80),
       {150, 150},
       {150, 150},
       {150, 80},
       {0, -0.7f}},
      {JoystickPosition::Floating,
       Centre + Vec2(-150, 0),
       Centre + Vec2(-150, -30),
       {-150, 0},
       {-150, 0},
       {-150, -30},
       {0, -0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " press " << c.press.x << ","
                                      << c.press.y);
    // A new world for each row, since a floating body stays where the last drag left it.
    Testing::World local;
    Rig rig(local, c.mode);
    auto& pointers = PointerSystem::Of(local.App());
    pointers.PointerDown(0, c.press);
    ASSERT_TRUE(rig.joystick->Pressed());
    ExpectNear(rig.body->anchoredPosition, c.bodyAfterPress, "body after press");
    ExpectNear(rig.handle->anchoredPosition, c.bodyAfterPress, "the handle starts on the body");
    // Even a press away from a fixed body gives no axis; a value appears only with the first move.
    ExpectNear(rig.joystick->Axis(), Vec2(0), "axis after press");

    pointers.PointerMove(0, c.drag);
    EXPECT_TRUE(rig.joystick->Pressed());
    ExpectNear(rig.body->anchoredPosition, c.bodyAfterDrag, "body after drag");
    ExpectNear(rig.handle->anchoredPosition, c.handleAfterDrag, "handle after drag");
    ExpectNear(rig.joystick->Axis(), c.axis, "axis after drag");
    // The small slack allows for rounding when a vector is scaled to length 1.
    EXPECT_LE(glm::length(rig.joystick->Axis()), 1.0f + 1e-6f);

    pointers.PointerUp(0, c.drag);
    EXPECT_FALSE(rig.joystick->Pressed());
    // Release recentres the handle but not the body, so both are compared with the body's position
    // after the drag.
    ExpectNear(rig.body->anchoredPosition, c.bodyAfterDrag, "the body stays after release");
    ExpectNear(rig.handle->anchoredPosition, c.bodyAfterDrag, "the handle returns to the body");
    ExpectNear(rig.joystick->Axis(), Vec2(0), "axis after release");
  }
}

TEST_F(JoystickTest, AFloatingBodyKeepsTheFingerOnItsRimAcrossManyDrags) {
  Rig rig(world, JoystickPosition::Floating);
  Pointers().PointerDown(0, Centre);
  // The finger ends 20 x (30, 10) = (600, 200) from the middle, far outside the 400 unit area. The
  // moves still count because the press began inside it.
  for (int i = 1; i <= 20; ++i) Pointers().PointerMove(0, Centre + Vec2(30.0f * i, 10.0f * i));
  const Vec2 finger = Vec2(600, 200);
  // Only the distance is checked, because the body trails the finger and its exact place depends
  // on the path. The tolerance is wider since rounding can add up over twenty moves.
  EXPECT_NEAR(glm::length(finger - rig.body->anchoredPosition), 100.0f, 1e-2f) << "finger on the rim";
  ExpectNear(rig.handle->anchoredPosition, finger, "the handle is under the finger");
  EXPECT_NEAR(glm::length(rig.joystick->Axis()), 1.0f, 1e-4f);
}

TEST_F(JoystickTest, TheAxisIsInTheTouchAreasUnitsWhateverTheCanvasScale) {
  // Two pixels per unit: the radius of 100 units is 200 pixels, so 100 pixels is half.
  Rig rig(world, JoystickPosition::Fixed, 2);
  // Half the body's width of 200, in units; the canvas scale does not enter into it.
  EXPECT_FLOAT_EQ(rig.joystick->Radius(), 100.0f);
  Pointers().PointerDown(0, Centre);
  // The offset (60, 80) is 100 pixels long. Divided by 2 pixels per unit it is (30, 40), and
  // divided by the radius of 100 it is (0.3, 0.4).
  Pointers().PointerMove(0, Centre + Vec2(60, 80));
  ExpectNear(rig.joystick->Axis(), Vec2(0.3f, 0.4f), "half the radius");
  EXPECT_NEAR(glm::length(rig.joystick->Axis()), 0.5f, 1e-4f);
  ExpectNear(rig.handle->anchoredPosition, Vec2(30, 40), "handle in units, not pixels");
  EXPECT_EQ(rig.joystick->RootCanvas(), rig.canvas);
  EXPECT_EQ(rig.joystick->CanvasCamera(), nullptr) << "an overlay canvas has no camera";
  EXPECT_EQ(rig.joystick->RectTransform(), rig.joystick->GetComponent<Engine::Ui::UiRect>());
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Warning).empty()) << "a sound layout is not warned about";
}

TEST_F(JoystickTest, OnATiltedWorldCanvasTheFingerIsPlacedThroughTheCanvasCamera) {
  auto& eye = world.Create("Eye");
  eye.GetTransform().SetPosition(Vec3(0, 0, -10));
  auto& camera = eye.AddComponent<Engine::Camera>();
  camera.pixelWidth = camera.pixelHeight = Screen;
  // A body 4 units wide gives a radius of 2, in proportion to the small world canvas.
  Rig rig(world, JoystickPosition::Floating, 1, 4, true, {}, [&](Engine::Ui::Canvas& canvas) {
    canvas.mode = Engine::Ui::CanvasMode::InWorld;
    canvas.camera = &camera;
    canvas.Owner().GetComponent<Engine::Ui::UiRect>()->size = Vec2(10);
    // The tilt makes the two sides of the canvas lie at different depths, so equal steps on the
    // canvas are not equal steps in pixels. A plain pixel scale would give a wrong offset here.
    canvas.Owner().GetTransform().SetEulerAngles(Vec3(0, 35, 0));
  });
  EXPECT_EQ(rig.joystick->CanvasCamera(), &camera);
  auto& area = *rig.joystick->RectTransform();
  // With a size of 8, ToScreen's point (4, 4) is the middle of the area, whereas ScreenToLocal
  // measures from that middle.
  area.size = Vec2(8);

  Vec2 local;
  // A round trip: (5, 4.5) goes out to the screen and must come back as (1, 0.5).
  ASSERT_TRUE(rig.joystick->ScreenToLocal(area.ToScreen(Vec2(4) + Vec2(1, 0.5f)), local));
  EXPECT_NEAR(local.x, 1.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.5f, 1e-3f);

  Pointers().PointerDown(0, area.ToScreen(Vec2(4)));
  ExpectNear(rig.body->anchoredPosition, Vec2(0), "the body under the finger");
  // The offset (1, 0.5) is shorter than the radius of 2, so the floating body stays put and the
  // axis is simply (0.5, 0.25).
  Pointers().PointerMove(0, area.ToScreen(Vec2(4) + Vec2(1, 0.5f)));
  ExpectNear(rig.joystick->Axis(), Vec2(0.5f, 0.25f), "the offset over the radius of 2 units");
}

TEST_F(JoystickTest, PortsFireBeforeEventListsAndTheEventIsKept) {
  Rig rig(world, JoystickPosition::Fixed);
  std::vector<std::string> seen;
  rig.joystick->onPointerDown.AddListener(Engine::Callback::From([&] {
    // The count is read while the listener runs. A 1 here proves that the port's actions finished
    // before the list was called.
    seen.push_back("down list, port ran " + std::to_string(rig.afterDown->count));
    EXPECT_TRUE(rig.joystick->Pressed());
  }));
  rig.joystick->onDrag.AddListener(Engine::Callback::From([&] { seen.push_back("drag list"); }));
  rig.joystick->onPointerUp.AddListener(Engine::Callback::From([&] {
    seen.push_back("up list");
    // The flag is already cleared when the up listeners run, just as it is already set for the
    // down listeners.
    EXPECT_FALSE(rig.joystick->Pressed());
  }));
  // A pointer id other than 0 shows that the id is carried through to the stored event.
  Pointers().PointerDown(3, Centre);
  Pointers().PointerMove(3, Centre + Vec2(10, 0));
  EXPECT_EQ(rig.joystick->PointerEventData().pointerId, 3);
  // The stored position is that of the move, not of the press, so each event replaces the one
  // before.
  ExpectNear(rig.joystick->PointerEventData().position, Centre + Vec2(10, 0), "the last event");
  Pointers().PointerUp(3, Centre + Vec2(10, 0));
  EXPECT_EQ(seen, (std::vector<std::string>{"down list, port ran 1", "drag list", "up list"}));
}

TEST_F(JoystickTest, AScriptedPointerSteersItOverFrames) {
  Rig rig(world, JoystickPosition::FloatingFixed);
  // The script takes one frame for the press, ten for the move and five for the hold, so the
  // release falls on frame 17. The steps below stop after frames 1, 6, 16 and 17.
  Pointers().Script(0).PressAt(Centre + Vec2(-100, 0)).MoveTo(Centre + Vec2(0, 0), 10).Hold(5).Release();
  world.Step(1);
  ExpectNear(rig.body->anchoredPosition, Vec2(-100, 0), "the body went under the press");
  world.Step(5);
  // About halfway through the move, so bounds are used instead of an exact value.
  EXPECT_GT(rig.joystick->Axis().x, 0.0f);
  EXPECT_LT(rig.joystick->Axis().x, 1.0f);
  world.Step(10);
  EXPECT_TRUE(rig.joystick->Pressed());
  // In this mode the body stays at -100 while the finger ends at 0, which is an offset of 100,
  // exactly one radius.
  ExpectNear(rig.joystick->Axis(), Vec2(1, 0), "a full radius to the right");
  world.Step(1);
  EXPECT_FALSE(rig.joystick->Pressed());
  ExpectNear(rig.joystick->Axis(), Vec2(0), "at rest after release");
}

TEST_F(JoystickTest, ShowAndHideSwitchBodyAndHandle) {
  std::vector<Core::Base::CoreAction*> actions;
  // The callback runs inside Rig's constructor and fills the list declared above it; its order is
  // hide body, hide handle, show body, show handle.
  Rig rig(world, JoystickPosition::Fixed, 1, 200, true, [&](GraphBuilder& g) {
    actions = {&g.Action<Actions::HideBody>(), &g.Action<Actions::HideHandle>(), &g.Action<Actions::ShowBody>(),
               &g.Action<Actions::ShowHandle>()};
  });
  // The actions are invoked directly, so no pointer event or frame is involved.
  actions[0]->Execute.Invoke();
  actions[1]->Execute.Invoke();
  EXPECT_FALSE(rig.body->Owner().ActiveSelf());
  EXPECT_FALSE(rig.handle->Owner().ActiveSelf());
  actions[2]->Execute.Invoke();
  EXPECT_TRUE(rig.body->Owner().ActiveSelf());
  // Showing the body must leave the handle hidden: the two parts are switched independently.
  EXPECT_FALSE(rig.handle->Owner().ActiveSelf());
  actions[3]->Execute.Invoke();
  EXPECT_TRUE(rig.handle->Owner().ActiveSelf());
}

TEST_F(JoystickTest, ABodyWithoutWidthOrAMissingPartIsAConfigurationError) {
  struct Case {
    float bodyWidth;
    bool withBody;
    const char* message;
  };
  // Both rows leave the joystick without a usable radius, one through a zero width and one through
  // a missing body.
  const Case cases[] = {{0, true, "body has no width"}, {200, false, "body is not set"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Testing::World local;
    Rig rig(local, JoystickPosition::Floating, 1, c.bodyWidth, c.withBody);
    // Read before any pointer event, so the error has to come from spawning and not from the first
    // drag.
    const auto errors = local.LogLines().Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    // Pointer events still arrive; the drag yields no axis rather than a division by zero.
    auto& pointers = PointerSystem::Of(local.App());
    pointers.PointerDown(0, Centre);
    pointers.PointerMove(0, Centre + Vec2(50, 0));
    EXPECT_TRUE(std::isfinite(rig.joystick->Axis().x));
    ExpectNear(rig.joystick->Axis(), Vec2(0), "no axis without a radius");
  }
}

TEST_F(JoystickTest, AnAxisSetFromOutsideStaysInTheUnitDisc) {
  Rig rig(world, JoystickPosition::Fixed);
  // The length of (3, 4) is 5, so dividing by it gives (0.6, 0.8) and keeps the direction.
  rig.joystick->SetAxis(Vec2(3, 4));
  ExpectNear(rig.joystick->Axis(), Vec2(0.6f, 0.8f), "shortened to length 1");
  // The refused value leaves the previous axis standing; it is not reset to zero.
  rig.joystick->SetAxis(Vec2(NAN, 0));
  ExpectNear(rig.joystick->Axis(), Vec2(0.6f, 0.8f), "a value that is not finite is refused");
}

TEST_F(JoystickTest, ALayoutThatHidesTheTouchAreaFromThePointerIsWarnedAbout) {
  Rig rig(world, JoystickPosition::Fixed, 1, 200, true, [](GraphBuilder& g) {
    // Undoes the setting Rig gives the body. It has to happen before the spawn, because the
    // warning is expected without any press.
    g.Object().FindChild("Body")->GetComponent<Engine::Ui::UiImage>()->takesPointer = true;
  });
  EXPECT_TRUE(world.LogLines().Contains("Body takes the pointer, so presses on it never reach the joystick"));
  // The press lands on the body, which is what the warning was about.
  Pointers().PointerDown(0, Centre);
  EXPECT_FALSE(rig.joystick->Pressed());
  // This layout counts as a warning only; it is not raised as a configuration error.
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
}
