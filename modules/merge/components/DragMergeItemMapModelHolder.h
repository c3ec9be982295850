#pragma once
// Hands the stored layout to the actions of its entity and turns its announcements into
// graph events: every change fires ListChaged (where the graph saves), a load fires Loaded
// (where the graph restores the board).

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/runtime/Callback.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"

namespace Vorn::DragMergeMatch::Components {

class DragMergeItemMapModelHolder final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<Models::DragMergeMapItemScriptableList> _itemMapList;
  Core::Base::OutputCorePort ListChaged;
  Core::Base::OutputCorePort Loaded;

  // The layout, or ConfigurationError "_itemMapList is not set".
  Models::DragMergeMapItemScriptableList& ItemMapList() const;

  static void Reflect(Core::Base::NodeBuilder<DragMergeItemMapModelHolder>& t);

 protected:
  void Configure() override;
  void Destroying() override;

 private:
  void OnListChanged() { ListChaged.Invoke(); }
  void OnLoaded() { Loaded.Invoke(); }
  Engine::Callback ChangedListener();
  Engine::Callback LoadedListener();

  // The asset listened to, so the listeners come off it even if the setting changed since.
  Engine::Ref<Models::DragMergeMapItemScriptableList> _listened;
};

}  // namespace Vorn::DragMergeMatch::Components
