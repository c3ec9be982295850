#pragma once
// Relays the premium-egg asset's announcements into its entity's graph: egg list changes
// (its own event list, then ListEggChanged), premium-egg level changes (LevelChanged) and
// successful loads (Loaded). Subscribes when created, unsubscribes when destroyed; several
// holders may share one asset.

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "game/brumo/models/PremialEggScriptableModel.h"
#include "modules/merge/Interfaces.h"

namespace Game::Brumo::Components {

class PremialEggModelHolder final : public Vorn::Core::Base::CoreComponent,
                                    public Vorn::DragMergeMatch::Interfaces::IPlaceholderEggs {
 public:
  Vorn::Engine::Ref<Models::PremialEggScriptableModel> premialEgg;
  Vorn::Engine::EventList<> onListEggChanged;
  Vorn::Core::Base::OutputCorePort ListEggChanged;
  Vorn::Core::Base::OutputCorePort LevelChanged;
  Vorn::Core::Base::OutputCorePort Loaded;

  // onListEggChanged, then ListEggChanged.
  void OnListEggChanged();
  void OnLevelChanged() { LevelChanged.Invoke(); }
  void OnLoaded() { Loaded.Invoke(); }

  // Whether the board's slot idx holds an egg, as the board's free-slot queries ask it.
  bool HasEgg(std::int32_t idx) const override { return Asset().HasEgg(idx); }

  // The asset, or ConfigurationError "premialEgg is not set".
  Models::PremialEggScriptableModel& Asset() const;

  static void Reflect(Vorn::Core::Base::NodeBuilder<PremialEggModelHolder>& t);

 protected:
  void Configure() override;
  void Destroying() override;

 private:
  // The asset subscribed to, so that destruction removes exactly what creation added even
  // if the field was changed in between.
  Vorn::Engine::Ref<Models::PremialEggScriptableModel> _subscribed;
};

}  // namespace Game::Brumo::Components
