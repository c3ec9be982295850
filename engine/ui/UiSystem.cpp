/*
 * Keeps the list of canvases that have joined an application and works out from it the order they
 * are drawn in and which rectangle a screen point hits. Hit testing reads the draw order backwards
 * but walks each canvas's object tree forwards, so a change to either order must be matched in the
 * other. The list holds plain pointers it does not own, so a canvas has to leave it before it is
 * destroyed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace Vorn::Engine::Ui {

UiSystem& UiSystem::Of(Application& app) {
  if (auto* system = app.GetSystem<UiSystem>()) return *system;
  return app.AddSystem<UiSystem>();
}

// Unlike Of, this does not add the system, so callers must be ready for null.
UiSystem* UiSystem::Find(const Application& app) {
  return app.GetSystem<UiSystem>();
}

void UiSystem::SetScreenSize(const Vec2& pixels) {
  // Not-a-number fails both comparisons and becomes one pixel too.
  _screenSize = Vec2(pixels.x >= 1.0f ? pixels.x : 1.0f, pixels.y >= 1.0f ? pixels.y : 1.0f);
}

// A repeated Add keeps the canvas's first place in the list, which settles ties in DrawOrder.
void UiSystem::Add(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
  std::erase(_canvases, &canvas);
}

std::vector<Canvas*> UiSystem::DrawOrder() const {
  std::vector<Canvas*> order;
  for (Canvas* c : _canvases) {
    if (c->IsAlive() && c->IsActiveAndEnabled() && c->IsRoot()) order.push_back(c);
  }
  std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->mode == CanvasMode::Overlay;
    const bool bOverlay = b->mode == CanvasMode::Overlay;
    // A camera canvas with drawOrder 9 still comes before an overlay with drawOrder 0.
    if (aOverlay != bOverlay) return !aOverlay;
    return a->drawOrder < b->drawOrder;
  });
  return order;
}

namespace {

bool TakesPointer(const SceneObject& object) {
  for (const UiImage* image : object.GetComponents<UiImage>()) {
    if (image->takesPointer && image->IsActiveAndEnabled()) return true;
  }
  for (const UiText* text : object.GetComponents<UiText>()) {
    if (text->takesPointer && text->IsActiveAndEnabled()) return true;
  }
  return false;
}

// Depth first in child order is the drawing order, so the last hit in it is the topmost.
void Collect(SceneObject& object, const Vec2& point, UiHit& best) {
  // An inactive object takes its whole subtree out of the search.
  if (!object.ActiveInHierarchy()) return;
  // A group that lets the pointer through may have a child group that ignores it, so the
  // subtree is still visited.
  if (auto* rect = object.GetComponent<UiRect>(); rect && rect->IsActiveAndEnabled() && TakesPointer(object) &&
                                                  CanvasGroup::BlocksPointer(object) &&
                                                  rect->ContainsScreenPoint(point)) {
    best.rect = rect;
    best.interactable = CanvasGroup::AllowsInteraction(object);
  }
  // A child lying outside its parent's rectangle can still be hit, because a miss on the parent
  // does not stop the descent.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    SceneObject& child = object.Child(i);
    if (child.IsAlive()) Collect(child, point, best);
  }
}

}  // namespace

UiHit UiSystem::HitTest(const Vec2& screenPoint) const {
  const std::vector<Canvas*> order = DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // Each canvas starts with an empty hit, and the first one from the top to fill it ends the
    // search.
    UiHit hit;
    Collect((*it)->Owner(), screenPoint, hit);
    if (hit) return hit;
  }
  return {};
}

}  // namespace Vorn::Engine::Ui
