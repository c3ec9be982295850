#pragma once
// Relays the open-egg handshake into its entity's graph: a requested opening (onTryOpen,
// then TryOpen) and its result (kept in `result`, then onOpenResult, then OpenResult).
// Subscribes when created, unsubscribes when destroyed; every egg's holder hears every
// handshake and its graph checks whether the result concerns its egg.

#include <cstdint>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "game/brumo/models/OpenPremialEggScriptableModel.h"

namespace Game::Brumo::Components {

class OpenPremialEggModelHolder final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Ref<Models::OpenPremialEggScriptableModel> openPremialEgg;
  Vorn::Engine::EventList<> onTryOpen;
  Vorn::Engine::EventList<std::int32_t> onOpenResult;
  Vorn::Core::Base::OutputCorePort TryOpen;
  Vorn::Core::Base::OutputCorePort OpenResult;
  // The last reported open result.
  std::int32_t result = 0;

  // Forwards to the asset's OpenEgg.
  void OpenEgg(std::int32_t idx);
  // onTryOpen, then TryOpen.
  void OnTryOpen();
  // result = count, onOpenResult with count, then OpenResult.
  void OnOpenResult(std::int32_t count);

  // The asset, or ConfigurationError "openPremialEgg is not set".
  Models::OpenPremialEggScriptableModel& Asset() const;

  static void Reflect(Vorn::Core::Base::NodeBuilder<OpenPremialEggModelHolder>& t);

 protected:
  void Configure() override;
  void Destroying() override;

 private:
  Vorn::Engine::Ref<Models::OpenPremialEggScriptableModel> _subscribed;
};

}  // namespace Game::Brumo::Components
