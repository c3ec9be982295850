#pragma once
// Loads and saves one data asset (a model or list asset) for a graph, and reports the
// outcome on output ports and inspector event lists. DefaultRepository holds the asset's
// default contents, which InitDefaultRepository puts back.

#include <memory>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "core/orm/IScriptableRepository.h"
#include "engine/events/EventList.h"
#include "engine/runtime/Object.h"

namespace Vorn::Core::Packages::ScriptableORM::Components {

class ScriptableRepository final : public Base::CoreComponent {
 public:
  // Must be a model asset or a list asset.
  Engine::Ref<Engine::Object> Repository;
  // An asset of the same kind and record type.
  Engine::Ref<Engine::Object> DefaultRepository;

  Engine::EventList<> onSaved;
  Engine::EventList<> onLoaded;
  Engine::EventList<> onCantSave;
  Engine::EventList<> onCantLoad;

  Base::InputCorePort Save;  // SavRepository
  Base::InputCorePort Load;  // LoadRepository

  Base::OutputCorePort OnSaved;
  Base::OutputCorePort OnLoaded;
  Base::OutputCorePort CantSave;
  Base::OutputCorePort CantLoad;

  // Saves Repository: on success fires OnSaved, then onSaved; on failure CantSave, then
  // onCantSave.
  void SavRepository();
  // Loads Repository: on success fires OnLoaded, then onLoaded; on failure onCantLoad
  // first, then CantLoad.
  void LoadRepository();

  // Repository / DefaultRepository as storable assets; InvalidCastError when the reference
  // is empty, destroyed, or not a model or list asset.
  IScriptableRepository& GetRepository() const;
  IScriptableRepository& GetDefaultRepository() const;

  static void Reflect(Base::NodeBuilder<ScriptableRepository>& t);
};

}  // namespace Vorn::Core::Packages::ScriptableORM::Components
