/*
 * Configure subscribes this component to the layout asset's change and load lists, and Destroying
 * takes the same two subscriptions off again. In between, each announcement passes through
 * OnListChanged or OnLoaded to its output port.
 */
#include "modules/merge/components/DragMergeItemMapModelHolder.h"

#include "engine/runtime/Errors.h"

namespace Vorn::DragMergeMatch::Components {

Models::DragMergeMapItemScriptableList& DragMergeItemMapModelHolder::ItemMapList() const {
  if (auto* list = _itemMapList.Get()) return *list;
  throw Engine::ConfigurationError("_itemMapList is not set");
}

// Called for both Add and Remove, so removal relies on two callbacks bound to the same method and
// object counting as equal.
Engine::Callback DragMergeItemMapModelHolder::ChangedListener() {
  return Engine::Callback::Bind<&DragMergeItemMapModelHolder::OnListChanged>(this);
}

Engine::Callback DragMergeItemMapModelHolder::LoadedListener() {
  return Engine::Callback::Bind<&DragMergeItemMapModelHolder::OnLoaded>(this);
}

void DragMergeItemMapModelHolder::Configure() {
  auto* list = _itemMapList.Get();
  // A missing asset is passed over here; the error comes only when something calls ItemMapList.
  if (!list) return;
  list->OnListChanged.Add(ChangedListener());
  list->OnLoaded.Add(LoadedListener());
  _listened.Reset(list);
}

void DragMergeItemMapModelHolder::Destroying() {
  if (auto* list = _listened.Get()) {
    list->OnListChanged.Remove(ChangedListener());
    list->OnLoaded.Remove(LoadedListener());
  }
  _listened.Reset();
}

void DragMergeItemMapModelHolder::Reflect(Core::Base::NodeBuilder<DragMergeItemMapModelHolder>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge");
  t.Field("_itemMapList", &DragMergeItemMapModelHolder::_itemMapList).Private().Stored();
  t.Output<&DragMergeItemMapModelHolder::ListChaged>("ListChaged");
  t.Output<&DragMergeItemMapModelHolder::Loaded>("Loaded");
  t.Internal(&DragMergeItemMapModelHolder::_listened);
}

}  // namespace Vorn::DragMergeMatch::Components
