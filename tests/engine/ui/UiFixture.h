#pragma once
// Builders for user-interface tests: a screen of a given size, a root canvas, rectangles
// with images, and a component that records the pointer events it receives.

#include <string>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/World.h"

namespace Vorn::Testing {

struct PointerRecorder : Engine::Component {
  struct Entry {
    std::string kind;
    Engine::PointerEvent event;
  };
  std::vector<Entry> entries;

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind ? 1 : 0;
    return n;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.kind);
    return out;
  }

 protected:
  void PointerDown(const Engine::PointerEvent& e) override { entries.push_back({"down", e}); }
  void PointerDrag(const Engine::PointerEvent& e) override { entries.push_back({"drag", e}); }
  void PointerUp(const Engine::PointerEvent& e) override { entries.push_back({"up", e}); }
};

class UiTest : public ::testing::Test {
 protected:
  Engine::Ui::UiSystem& Ui() { return Engine::Ui::UiSystem::Of(world.App()); }

  // A root overlay canvas, at 1 pixel per unit unless told otherwise.
  Engine::Ui::Canvas& MakeCanvas(const std::string& name = "Canvas", Engine::SceneObject* parent = nullptr) {
    Engine::SceneObject& o = parent ? parent->CreateChild(name) : world.Create(name);
    auto& canvas = o.AddComponent<Engine::Ui::Canvas>();
    o.AddComponent<Engine::Ui::UiRect>();
    return canvas;
  }

  // A rectangle with anchors and pivot at `anchor`, size `size`, at `position`.
  Engine::Ui::UiRect& MakeRect(Engine::SceneObject& parent, const std::string& name, Engine::Vec2 size,
                               Engine::Vec2 position = Engine::Vec2(0.0f), Engine::Vec2 anchor = Engine::Vec2(0.5f),
                               bool image = true) {
    Engine::SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<Engine::Ui::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.size = size;
    rect.anchoredPosition = position;
    if (image) o.AddComponent<Engine::Ui::UiImage>();
    return rect;
  }

  World world;
};

}  // namespace Vorn::Testing
