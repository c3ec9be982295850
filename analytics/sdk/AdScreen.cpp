/*
 * Builds the simulated adverts from canvases, rectangles, images, texts and buttons. Each tree is
 * assembled detached under its own canvas root and then moved into the kept scene, which owns it
 * from then on, while callers hold only Refs. The later calls look a Ref up first and do nothing
 * when its object is gone. Clicks leave through the callbacks given at creation; timing, closing
 * and counting are left to the caller.
 */
#include "analytics/sdk/AdScreen.h"

#include <memory>
#include <utility>

#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace Vorn::KelvoAnalytics::Sdk {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vec2;
namespace Ui = Engine::Ui;

// Looks the scene up before creating it, so later adverts join the one the first advert made.
Engine::Scene& KeptScene(Engine::Application& app) {
  if (Engine::Scene* kept = app.FindScene(Engine::SceneManager::KeptSceneName)) return *kept;
  return app.CreateScene(std::string(Engine::SceneManager::KeptSceneName));
}

// The root belongs to the caller alone until it is added to a scene, so children can be attached
// first. It already has its UiRect; Rect is for the children.
std::unique_ptr<SceneObject> Canvas(std::string name, int drawOrder) {
  auto root = std::make_unique<SceneObject>(std::move(name));
  auto& canvas = root->AddComponent<Ui::Canvas>();
  canvas.drawOrder = drawOrder;
  canvas.scaling = Ui::CanvasScaling::FitReference;
  canvas.heightWeight = 0.5f;
  root->AddComponent<Ui::UiRect>();
  return root;
}

// With equal anchors the size stands by itself. With anchors {0,0} to {1,1} it is added to the
// parent's extent, so size {0,0} fills the parent. The offset is measured from anchor to pivot,
// with y growing upwards.
Ui::UiRect& Rect(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size,
                 Vec2 pivot = {0.5f, 0.5f}) {
  auto& rect = object.AddComponent<Ui::UiRect>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.size = size;
  return rect;
}

// An image that takes the pointer catches presses meant for what lies behind it, so decoration
// laid over a button passes false.
Ui::UiImage& Image(SceneObject& object, std::string sprite, Color color, bool takesPointer = true) {
  auto& image = object.AddComponent<Ui::UiImage>();
  image.sprite = std::move(sprite);
  image.color = color;
  image.takesPointer = takesPointer;
  return image;
}

// Labels never take the pointer, otherwise the text would catch presses meant for the button it
// sits on.
Ui::UiText& Text(SceneObject& object, std::string text, float size, Color color) {
  auto& label = object.AddComponent<Ui::UiText>();
  label.SetText(std::move(text));
  label.fontSize = size;
  label.color = color;
  label.takesPointer = false;
  return label;
}

// An empty function still gets a button but no listener, so a press does nothing instead of
// calling an empty std::function.
void OnClick(SceneObject& object, std::function<void()> call) {
  auto& button = object.AddComponent<Ui::UiButton>();
  if (call) button.onClick.AddListener(Engine::Callback::From(std::move(call)));
}

// There is no default case, so a compiler's switch warning can point at a format added later; the
// last return covers values outside the enum.
std::string FormatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial advert";
    case AdFormat::Rewarded: return "Rewarded video";
    case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
    case AdFormat::Banner: return "Banner";
    case AdFormat::MRec: return "MREC";
  }
  return "Advert";
}

// Gives the position as fractions of the screen, x from the left and y from the bottom: TopLeft is
// {0, 1}. A value outside the enum ends up at the bottom centre.
Vec2 Anchor(AdViewPosition position) {
  switch (position) {
    case AdViewPosition::TopLeft: return {0, 1};
    case AdViewPosition::TopCenter: return {0.5f, 1};
    case AdViewPosition::TopRight: return {1, 1};
    case AdViewPosition::Centered: return {0.5f, 0.5f};
    case AdViewPosition::CenterLeft: return {0, 0.5f};
    case AdViewPosition::CenterRight: return {1, 0.5f};
    case AdViewPosition::BottomLeft: return {0, 0};
    case AdViewPosition::BottomCenter: return {0.5f, 0};
    case AdViewPosition::BottomRight: return {1, 0};
  }
  return {0.5f, 0};
}

}  // namespace

// The close button is present and wired from the start; a caller that wants it later has to hold
// it back through view.closeButton. Both callbacks are moved into their buttons, so each is used
// in one place.
FullScreenAdView AdScreen::ShowFullScreen(Engine::Application& app, AdFormat format, const AdInfo& info,
                                          std::function<void()> onClose, std::function<void()> onClick) {
  const Color white{1, 1, 1, 1};
  const bool rewarding = IsRewarding(format);
  auto root = Canvas("Advert: " + FormatTitle(format), FullScreenDrawOrder);
  // The cover takes every pointer: nothing of the game under it can be pressed.
  auto& cover = root->CreateChild("Cover");
  Rect(cover, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image(cover, "", {0.04f, 0.04f, 0.07f, 0.97f});

  auto& advert = root->CreateChild("Advert");
  Rect(advert, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 1150});
  Image(advert, "panel", rewarding ? Color{0.1f, 0.55f, 0.6f, 1} : Color{0.45f, 0.25f, 0.65f, 1});
  // The whole panel is the click target, not only the part that looks like a button.
  OnClick(advert, std::move(onClick));
  auto& headline = advert.CreateChild("Headline");
  Rect(headline, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 160}, {820, 140});
  Text(headline, "Simulated advert", 84, white);
  auto& kind = advert.CreateChild("Format");
  Rect(kind, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {820, 90});
  Text(kind, FormatTitle(format) + " from " + info.networkName, 44, {1, 1, 1, 0.85f});
  auto& unit = advert.CreateChild("Unit");
  Rect(unit, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {820, 70});
  Text(unit, info.adUnitIdentifier, 34, {1, 1, 1, 0.6f});
  // Looks like a button but has none: its image and label take no pointer, so a press here is left
  // to the panel behind, which holds the click listener.
  auto& more = advert.CreateChild("Learn More");
  Rect(more, {0.5f, 0}, {0.5f, 0}, {0, 150}, {520, 140});
  Image(more, "button", {1.0f, 0.78f, 0.15f, 1}, false);
  Text(more, "Learn more", 56, {0.15f, 0.1f, 0.05f, 1});

  // Anchor and pivot are both the top left corner, so {60, -70} puts the pill's own corner 60
  // units in and 70 down.
  auto& countdown = root->CreateChild("Countdown");
  Rect(countdown, {0, 1}, {0, 1}, {60, -70}, {480, 100}, {0, 1});
  Image(countdown, "pill", {0, 0, 0, 0.6f}, false);
  auto& countdownText = Text(countdown, "", 44, white);

  // The same scheme at the top right: negative offsets move the button inwards from both edges.
  auto& close = root->CreateChild("Close");
  Rect(close, {1, 1}, {1, 1}, {-60, -60}, {130, 130}, {1, 1});
  Image(close, "circle", {0.92f, 0.92f, 0.95f, 1});
  Text(close, "X", 64, {0.1f, 0.1f, 0.12f, 1});
  OnClick(close, std::move(onClose));

  FullScreenAdView view;
  // The scene takes ownership here. The references taken above still hold, as moving the
  // unique_ptr passes on ownership without moving the object.
  view.root.Reset(&KeptScene(app).Add(std::move(root)));
  view.countdown.Reset(&countdownText);
  view.closeButton.Reset(&close);
  view.advert.Reset(&advert);
  return view;
}

// A label that is gone is skipped, so a timer may outlast the advert it counts for.
void AdScreen::SetCountdown(const FullScreenAdView& view, const std::string& text) {
  if (auto* label = view.countdown.Get()) label->SetText(text);
}

Engine::Ref<SceneObject> AdScreen::CreateAdView(Engine::Application& app, AdFormat format, const AdInfo& info,
                                                AdViewPosition position, const Color& background,
                                                std::function<void()> onClick) {
  // Any format other than Banner is laid out and named as an MREC.
  const bool banner = format == AdFormat::Banner;
  auto root =
      Canvas(std::string(banner ? "Advert: banner " : "Advert: MREC ") + info.adUnitIdentifier, AdViewDrawOrder);
  auto& box = root->CreateChild("Box");
  // The anchor doubles as the pivot, so the box lies against its screen edge or corner without an
  // offset per position. Sizes are points times 2.7, that is 1080 units across 400 points: 320 x
  // 50 becomes 864 x 135.
  const Vec2 anchor = Anchor(position);
  // 320 x 50 and 300 x 250 points, as a phone of 400 points across shows them.
  Rect(box, anchor, anchor, {0, 0}, banner ? Vec2{864, 135} : Vec2{810, 675}, anchor);
  Image(box, "", background);
  OnClick(box, std::move(onClick));
  auto& face = box.CreateChild("Face");
  // Stretched over the box but 16 units smaller each way, which leaves an 8 unit border of the
  // background colour.
  Rect(face, {0, 0}, {1, 1}, {0, 0}, {-16, -16});
  Image(face, "rounded", {0.98f, 0.84f, 0.3f, 1}, false);
  Text(face, std::string(banner ? "Banner" : "MREC") + " advert from " + info.networkName, banner ? 40 : 48,
       {0.2f, 0.12f, 0.02f, 1});
  // Switched off while still detached, so the view never enters the scene visible.
  root->SetActive(false);
  return Engine::Ref<SceneObject>(&KeptScene(app).Add(std::move(root)));
}

// Acts only on a change, so it can be called repeatedly with the same value.
void AdScreen::SetVisible(const Engine::Ref<SceneObject>& view, bool visible) {
  if (auto* root = view.Get(); root && root->ActiveSelf() != visible) root->SetActive(visible);
}

// An object that belongs to no application is left as it is.
void AdScreen::Remove(const Engine::Ref<SceneObject>& root) {
  if (auto* object = root.Get()) {
    if (Engine::Application* app = object->App()) app->Destroy(*object);
  }
}

}  // namespace Vorn::KelvoAnalytics::Sdk
