// Rectangles on the screen: anchors, pivots, sizes and offsets inside their parents, canvas
// scaling against a reference resolution, and local scale about the pivot.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

using namespace Vorn;
using Engine::Vec2;
using Engine::Ui::Canvas;
using Engine::Ui::CanvasScaling;
using Engine::Ui::UiArea;
using Engine::Ui::UiRect;
using Testing::UiTest;

namespace {

// The four edges are checked one by one, so a failure shows which edge is off. The thousandth of a
// pixel absorbs float rounding, which matters most where the scale is not a whole number.
void ExpectArea(const UiArea& actual, Vec2 min, Vec2 max, const std::string& what) {
  EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(actual.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(actual.max.y, max.y, 1e-3f) << what;
}

struct Resolution {
  Vec2 screen;
  float match;
  float scale;  // what the canvas should come out at
};

class LayoutAtResolution : public Testing::UiTest, public ::testing::WithParamInterface<Resolution> {};

}  // namespace

TEST_P(LayoutAtResolution, AnchorsAndPivotsPlaceRectanglesWhereTheirSettingsSay) {
  const Resolution r = GetParam();
  // The screen size goes in first because the fitted scale is worked out from it.
  Ui().SetScreenSize(r.screen);
  Canvas& canvas = MakeCanvas();
  canvas.scaling = CanvasScaling::FitReference;
  canvas.referenceSize = Vec2(1080, 1920);
  canvas.heightWeight = r.match;
  // This has to hold before anything else is checked, since the expected rectangles below are all
  // built from r.scale and not from what the canvas reports.
  ASSERT_NEAR(canvas.PixelsPerUnit(), r.scale, 1e-4f);
  const float s = r.scale;
  // The canvas size in its own units: 2160 x 1920 pixels at scale 2 is 1080 x 960 units.
  const Vec2 units = r.screen / s;

  auto& centred = MakeRect(canvas.Owner(), "Centred", Vec2(200, 100));
  // With anchor and pivot in the middle, half the size lies on either side of the screen's centre.
  // At 540 x 960 and scale 0.5 that is (270, 480) plus or minus (50, 25), so (220, 455) to (320,
  // 505).
  ExpectArea(centred.Rect(), r.screen * 0.5f - Vec2(100, 50) * s, r.screen * 0.5f + Vec2(100, 50) * s, "centred");

  // Top right corner, 10 units in from both edges.
  auto& corner = MakeRect(canvas.Owner(), "Corner", Vec2(100, 50), Vec2(-10, -10), Vec2(1, 1));
  // The pivot is the rectangle's own top right, so the offset of 10 places its max edge and the
  // size then reaches inwards: 10 + 100 = 110 and 10 + 50 = 60. At scale 1 it covers (970, 1860)
  // to (1070, 1910).
  ExpectArea(corner.Rect(), (units - Vec2(110, 60)) * s, (units - Vec2(10, 10)) * s, "corner");

  // Stretched over the whole canvas with a 10 unit inset on every side.
  auto& stretched = MakeRect(canvas.Owner(), "Stretched", Vec2(-20, -20));
  // MakeRect set both anchors to the centre, so they are spread apart afterwards while the pivot
  // stays in the middle. The size is now added to the span between the anchors: 1080 - 20 = 1060
  // units wide, and the central pivot splits the missing 20 evenly between the two sides.
  stretched.anchorMin = Vec2(0, 0);
  stretched.anchorMax = Vec2(1, 1);
  ExpectArea(stretched.Rect(), Vec2(10, 10) * s, (units - Vec2(10, 10)) * s, "stretched");
  EXPECT_NEAR(stretched.Size().x, units.x - 20, 1e-3f);

  // A child pinned to its parent's bottom-left, pivot at its own lower left.
  auto& child = MakeRect(corner.Owner(), "Child", Vec2(20, 10), Vec2(5, 5), Vec2(0, 0));
  // The parent's lower left is units - (110, 60). Adding the offset (5, 5) gives units - (105,
  // 55), and adding the size (20, 10) gives units - (85, 45).
  ExpectArea(child.Rect(), (units - Vec2(105, 55)) * s, (units - Vec2(85, 45)) * s, "child");
}

// The last three rows share one screen and differ in the weight alone. At 0.5 the expected scale
// is the geometric mean of 2 and 1, the square root of 2, and not their average of 1.5.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutAtResolution,
                         ::testing::Values(Resolution{Vec2(1080, 1920), 0.0f, 1.0f},
                                           Resolution{Vec2(540, 960), 0.0f, 0.5f},
                                           Resolution{Vec2(2160, 3840), 1.0f, 2.0f},
                                           // Wider than the reference: width says 2, height 1.
                                           Resolution{Vec2(2160, 1920), 0.0f, 2.0f},
                                           Resolution{Vec2(2160, 1920), 1.0f, 1.0f},
                                           Resolution{Vec2(2160, 1920), 0.5f, 1.41421356f}));

TEST_F(UiTest, AFixedScaleHoldsWhateverTheScreen) {
  Ui().SetScreenSize(Vec2(800, 600));
  Canvas& canvas = MakeCanvas();
  canvas.fixedScale = 2.0f;
  // The size is given in units, not pixels: 800 / 2 = 400.
  EXPECT_FLOAT_EQ(canvas.Size().x, 400.0f);
  auto& rect = MakeRect(canvas.Owner(), "R", Vec2(10, 10), Vec2(0, 0), Vec2(0, 0));
  ExpectArea(rect.Rect(), Vec2(0, 0), Vec2(20, 20), "scaled");
}

TEST_F(UiTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
  Ui().SetScreenSize(Vec2(1000, 1000));
  Canvas& canvas = MakeCanvas();
  auto& rect = MakeRect(canvas.Owner(), "R", Vec2(100, 100));
  rect.GetTransform().SetLocalScale({2, 0.5f, 1});
  // The pivot stays at (500, 500). The width of 100 doubles to 200 and the height of 100 halves to
  // 50, so the edges lie 100 and 25 pixels from it.
  ExpectArea(rect.Rect(), Vec2(400, 475), Vec2(600, 525), "scaled about the centre");
  auto& child = MakeRect(rect.Owner(), "C", Vec2(10, 10), Vec2(0, 0), Vec2(1, 1));
  // The child's 10 x 10 units inherit the parent's scale and become 20 x 5 pixels, measured
  // inwards from the parent's scaled top right corner at (600, 525).
  ExpectArea(child.Rect(), Vec2(580, 520), Vec2(600, 525), "child of a scaled parent");
}

TEST_F(UiTest, MovingOneCornerLeavesTheOtherWhereItWas) {
  Ui().SetScreenSize(Vec2(1000, 1000));
  Canvas& canvas = MakeCanvas();
  auto& rect = MakeRect(canvas.Owner(), "R", Vec2(300, 40), Vec2(20, 0), Vec2(0, 0.5f));
  // An off-centre pivot makes the case demanding: resizing has to move the anchored position too,
  // or the opposite edge would drift. The pivot sits at x = 20, so the rectangle starts out from x
  // = -55 to 245.
  rect.pivot = Vec2(0.25f, 0.5f);
  const UiArea before = rect.Rect();
  rect.SetOffsetMax(rect.OffsetMax() - Vec2(150, 0));
  // The width drops from 300 to 150 while the left edge stays at -55, so the pivot has to end up
  // at -55 + 0.25 * 150 = -17.5.
  ExpectArea(rect.Rect(), before.min, before.max - Vec2(150, 0), "right edge moved");
  rect.SetOffsetMin(rect.OffsetMin() + Vec2(0, 10));
  ExpectArea(rect.Rect(), before.min + Vec2(0, 10), before.max - Vec2(150, 0), "bottom edge moved");

  auto& stretched = MakeRect(canvas.Owner(), "S", Vec2(0, 0));
  stretched.anchorMin = Vec2(0, 0);
  stretched.anchorMax = Vec2(0.5f, 1);
  // SetSize takes the final size, whatever the anchors span. They span 500 x 1000 here, so
  // assigning 100 x 100 to the size field would give 600 x 1100 instead.
  stretched.SetSize(Vec2(100, 100));
  EXPECT_NEAR(stretched.Size().x, 100.0f, 1e-4f);
  EXPECT_NEAR(stretched.Size().y, 100.0f, 1e-4f);
}

TEST_F(UiTest, ANestedCanvasIsARectangleOfItsParentAndOnlyTheRootScales) {
  Ui().SetScreenSize(Vec2(2000, 2000));
  Canvas& root = MakeCanvas();
  root.fixedScale = 2.0f;
  auto& panel = MakeRect(root.Owner(), "Panel", Vec2(100, 100), Vec2(0, 0), Vec2(0, 0));
  auto& nested = panel.Owner().AddComponent<Canvas>();
  // A scale unlike the root's shows up if it is wrongly applied: the panel's 100 units must come
  // out at 100 * 2 = 200 pixels, with the 5 playing no part.
  nested.fixedScale = 5.0f;
  EXPECT_FALSE(nested.IsRoot());
  EXPECT_EQ(&nested.Root(), &root);
  ExpectArea(panel.Rect(), Vec2(0, 0), Vec2(200, 200), "nested canvas laid out as a rectangle");
}

TEST_F(UiTest, AWorldCanvasReachesTheScreenThroughItsCamera) {
  Ui().SetScreenSize(Vec2(1000, 1000));
  auto& eye = world.Create("Camera");
  // The canvas is never handed a camera. ViewCamera is expected to come up with this one, which
  // carries the main camera tag.
  eye.SetTag(Engine::Camera::MainCameraTag);
  eye.GetTransform().SetPosition({0, 0, -10});
  auto& camera = eye.AddComponent<Engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 5;  // 100 pixels per world unit
  camera.pixelWidth = camera.pixelHeight = 1000;

  Canvas& canvas = MakeCanvas("Sign");
  canvas.mode = Engine::Ui::CanvasMode::InWorld;
  canvas.GetComponent<UiRect>()->size = Vec2(200, 100);
  // At 0.01 world units per canvas unit, 200 x 100 units are 2 x 1 world units, which the camera
  // shows as 200 x 100 pixels around the screen's centre.
  canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  // The size comes from the rectangle's own setting and stays in canvas units, unaffected by the
  // screen or the local scale.
  EXPECT_EQ(canvas.Size(), Vec2(200, 100));
  EXPECT_EQ(canvas.ViewCamera(), &camera);
  ExpectArea(canvas.GetComponent<UiRect>()->Rect(), Vec2(400, 450), Vec2(600, 550), "the canvas itself");
  auto& corner = MakeRect(canvas.Owner(), "Corner", Vec2(20, 20), Vec2(0, 0), Vec2(1, 1));
  ExpectArea(corner.Rect(), Vec2(580, 530), Vec2(600, 550), "a corner of it");
  EXPECT_EQ(Ui().HitTest(Vec2(590, 540)).rect, &corner);
  // This point lies left of the canvas, whose edge is at x = 400.
  EXPECT_FALSE(Ui().HitTest(Vec2(300, 500)));
}

TEST_F(UiTest, ElementsKeepTheirSettingsThroughTheStoredForm) {
  Canvas& canvas = MakeCanvas();
  canvas.scaling = CanvasScaling::FitReference;
  canvas.heightWeight = 0.5f;
  auto& rect = MakeRect(canvas.Owner(), "Bar", Vec2(300, 20), Vec2(4, 5), Vec2(0, 1));
  auto& image = *rect.GetComponent<Engine::Ui::UiImage>();
  image.fillMethod = Engine::Ui::FillMethod::Radial360;
  image.fillOrigin = 2;
  image.SetFillAmount(0.4f);
  // The quotes inside the tag have to survive being written to and read from the scene text.
  rect.Owner().AddComponent<Engine::Ui::UiText>().SetText(R"(10 <sprite name="coin">)");
  auto& button = rect.Owner().AddComponent<Engine::Ui::UiButton>();
  button.onClick.AddCall(rect.Owner(), "Vorn.Engine.Ui.UiButton", "Click");

  const std::string text = Engine::SceneFile::WriteScene(world.GetScene());
  const auto loaded = Engine::SceneFile::ReadScene(text, "round.scene.json");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(loaded.issues.empty()) << loaded.issues.front().Text();
  Engine::SceneObject* bar = nullptr;
  for (const auto& root : loaded.roots) {
    if (root->FindChild("Bar")) bar = root->FindChild("Bar");
  }
  ASSERT_NE(bar, nullptr);
  const auto* copy = bar->GetComponent<UiRect>();
  EXPECT_EQ(copy->anchoredPosition, Vec2(4, 5));
  EXPECT_EQ(copy->anchorMin, Vec2(0, 1));
  EXPECT_FLOAT_EQ(bar->GetComponent<Engine::Ui::UiImage>()->FillAmount(), 0.4f);
  EXPECT_EQ(bar->GetComponent<Engine::Ui::UiImage>()->fillOrigin, 2);
  EXPECT_EQ(bar->GetComponent<Engine::Ui::UiText>()->Text(), R"(10 <sprite name="coin">)");
  const auto& calls = bar->GetComponent<Engine::Ui::UiButton>()->onClick.calls;
  ASSERT_EQ(calls.size(), 1u);
  // The stored call must point at the loaded object. A reference still leading to the original in
  // `world` would fail here.
  EXPECT_EQ(calls[0].target.Get(), bar);
  EXPECT_EQ(calls[0].methodName, "Click");
}
