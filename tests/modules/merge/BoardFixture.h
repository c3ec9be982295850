#pragma once
// A small merge board for the tests: a camera looking along +z at a row of slots on the
// plane z = 0, a catalogue and a layout, and an item template wired as a board item is:
// TryMergeItems on release, and on the target's Merged the level-up chain (IncrementItem,
// SpawnItem, UpdateItemLevelText); Reinstantiate runs SpawnItem and UpdateItemLevelText.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/components/TransformComponent.h"
#include "engine/input/PointerSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiText.h"
#include "modules/merge/actions/merge/IncrementItem.h"
#include "modules/merge/actions/merge/SpawnItem.h"
#include "modules/merge/actions/merge/TryMergeItems.h"
#include "modules/merge/actions/merge/UpdateItemLevelText.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/DraggableComponent.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"
#include "modules/merge/components/PlaceholderComponent.h"
#include "modules/merge/components/PlaceholderListHandler.h"
#include "modules/merge/models/DragMergeItemScriptableList.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Merge {

using namespace DragMergeMatch::Components;
using DragMergeMatch::Models::DragMergeItemModel;
using DragMergeMatch::Models::DragMergeItemScriptableList;
using DragMergeMatch::Models::DragMergeMapItemModel;
using DragMergeMatch::Models::DragMergeMapItemScriptableList;
using Engine::Vec2;
using Engine::Vec3;

class BoardTest : public WorldTest {
 protected:
  static constexpr float Screen = 1000.0f;
  static constexpr float Spacing = 3.0f;

  void SetUp() override {
    auto& eye = world.Create("Camera");
    eye.SetTag(Engine::Camera::MainCameraTag);
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.pixelWidth = camera.pixelHeight = Screen;
    Engine::PhysicsWorld::Of(world.App());
  }

  // `levels` entries, entry i with price 100 * (i + 1), production i + 1, a visual template
  // "Visual<i>" and a shadow clone template "Shadow<i>".
  void MakeCatalogue(int levels) {
    auto data = std::make_shared<DragMergeItemScriptableList::List>();
    for (int i = 0; i < levels; ++i) {
      Engine::SceneObject* visual = templates.emplace_back(World::Inert("Visual" + std::to_string(i))).get();
      Engine::SceneObject* shadow = templates.emplace_back(World::Inert("Shadow" + std::to_string(i))).get();
      auto entry = std::make_shared<DragMergeItemModel>();
      entry->SetItemPrefab(visual);
      entry->SetItemShadowClone(shadow);
      entry->SetPrice(100 * (i + 1));
      entry->SetProduction(i + 1);
      data->push_back(entry);
    }
    catalogue->SetData(data);
  }

  void MakeLayout(const std::vector<std::int32_t>& entries) {
    auto data = std::make_shared<DragMergeMapItemScriptableList::List>();
    for (auto idx : entries) {
      auto entry = std::make_shared<DragMergeMapItemModel>();
      entry->SetItemIdx(idx);
      data->push_back(entry);
    }
    layout->SetData(data);
  }

  // The item template: collider, the three item components, the holders and the graph.
  void MakeItemTemplate() {
    GraphBuilder g("Item");
    g.Object().AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
    g.Object().AddComponent<Engine::Ui::UiText>();
    g.Component<Core::Components::TransformComponent>();
    g.Component<PlaceableComponent>();
    auto& draggable = g.Component<DraggableComponent>();
    auto& mergable = g.Component<MergableComponent>();
    mergable.LevelText = g.Object().GetComponent<Engine::Ui::UiText>();
    g.Component<DragMergeItemModelHolder>()._itemList = catalogue.get();
    g.Component<DragMergeItemMapModelHolder>()._itemMapList = layout.get();
    auto& tryMerge = g.Action<DragMergeMatch::Actions::Merge::TryMergeItems>();
    GraphBuilder::Connect(draggable.PointerUpPort, tryMerge.Execute);
    auto& increment = g.Action<DragMergeMatch::Actions::Merge::IncrementItem>();
    auto& spawn = g.Action<DragMergeMatch::Actions::Merge::SpawnItem>();
    auto& label = g.Action<DragMergeMatch::Actions::Merge::UpdateItemLevelText>();
    GraphBuilder::Connect(mergable.Merged, increment.Execute);
    GraphBuilder::Connect(increment.OnExecuted, spawn.Execute);
    GraphBuilder::Connect(mergable.Reinstantiate, spawn.Execute);
    GraphBuilder::Connect(spawn.OnExecuted, label.Execute);
    itemTemplate = g.Release();
  }

  // A board of `count` slots (children of the board object, slot i at x = Spacing * i), refreshed.
  PlaceholderListHandler& MakeBoard(int count) {
    auto& root = world.Create("Board");
    board = &root.AddComponent<PlaceholderListHandler>();
    board->draggableItemPrefab = itemTemplate.get();
    for (int i = 0; i < count; ++i) {
      auto& slot = root.CreateChild("Slot" + std::to_string(i));
      slot.GetTransform().SetPosition({Spacing * static_cast<float>(i), 0, 0});
      slots.push_back(&slot.AddComponent<PlaceholderComponent>());
    }
    world.Step();
    board->OnRefresh();
    return *board;
  }

  // Where slot i's item appears on screen: the camera maps one world unit at distance 10 to
  // some number of pixels; ask it rather than assume.
  Vec2 ScreenOf(int slot) {
    auto* camera = Engine::Camera::Main(world.App());
    const Vec3 p = slots[static_cast<std::size_t>(slot)]->ItemPosition();
    return Vec2(camera->ProjectToScreen(p));
  }

  // Presses on slot `from`'s item, drags to slot `to` and releases there.
  void DragFromTo(int from, int to) {
    Pointers().PointerDown(0, ScreenOf(from));
    Pointers().PointerMove(0, ScreenOf(to));
    Pointers().PointerUp(0, ScreenOf(to));
  }

  MergableComponent* ItemOn(int slot) const {
    auto* item = slots[static_cast<std::size_t>(slot)]->placeableAttribute.Get();
    return item ? item->GetComponent<MergableComponent>() : nullptr;
  }
  std::vector<std::int32_t> Stored() const {
    std::vector<std::int32_t> out;
    out.reserve(static_cast<std::size_t>(layout->Count()));
    for (std::int32_t i = 0; i < layout->Count(); ++i) out.push_back(layout->GetItem(i));
    return out;
  }
  int ActiveItems() const {
    int n = 0;
    for (const auto& item : board->Items) n += item && item->ActiveInHierarchy() ? 1 : 0;
    return n;
  }

  Engine::PointerSystem& Pointers() { return Engine::PointerSystem::Of(world.App()); }

  std::vector<std::unique_ptr<Engine::SceneObject>> templates;
  std::unique_ptr<Engine::SceneObject> itemTemplate;
  std::unique_ptr<DragMergeItemScriptableList> catalogue = std::make_unique<DragMergeItemScriptableList>("Catalogue");
  std::unique_ptr<DragMergeMapItemScriptableList> layout = std::make_unique<DragMergeMapItemScriptableList>("Layout");
  PlaceholderListHandler* board = nullptr;
  std::vector<PlaceholderComponent*> slots;
};

}  // namespace Vorn::Testing::Merge
