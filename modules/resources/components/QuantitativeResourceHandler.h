#pragma once
// Turns a counted resource's notifications into graph events, and hands the counters to
// the actions of its entity: the primary one it listens to, and a secondary one whose
// meaning each action decides.

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Object.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::QuantitativeResource::Components {

class QuantitativeResourceHandler final : public Core::Base::CoreComponent {
 public:
  Core::Base::OutputCorePort AmountChanged;
  Core::Base::OutputCorePort Loaded;
  // Invoked before AmountChanged fires.
  Engine::EventList<> onAmountChanged;
  Engine::Ref<Models::QuantitativeResourceScriptableModel> quantitativeResource;
  // May stay empty; the handler does not listen to it.
  Engine::Ref<Models::QuantitativeResourceScriptableModel> secondaryResource;

  // The counters for actions; a missing one raises "<field> is not set".
  Models::QuantitativeResourceScriptableModel& Primary() const;
  Models::QuantitativeResourceScriptableModel& Secondary() const;

  static void Reflect(Core::Base::NodeBuilder<QuantitativeResourceHandler>& t);

 protected:
  void Configure() override;
  void Destroying() override;

 private:
  void OnAmountChanged();
  void OnLoaded();
  Engine::Callback AmountListener();
  Engine::Callback LoadedListener();

  // The asset listened to, so the listeners come off it even when the setting changed since.
  Engine::Ref<Models::QuantitativeResourceScriptableModel> _listened;
};

}  // namespace Vorn::QuantitativeResource::Components
