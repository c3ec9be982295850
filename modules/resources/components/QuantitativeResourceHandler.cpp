/*
 * Attaches two callbacks to the primary counter asset in Configure and takes them off again in
 * Destroying. In between, a change or a load of the asset is passed on through this handler's own
 * event list and ports.
 */
#include "modules/resources/components/QuantitativeResourceHandler.h"

#include "engine/runtime/Errors.h"

namespace Vorn::QuantitativeResource::Components {

using Models::QuantitativeResourceScriptableModel;

QuantitativeResourceScriptableModel& QuantitativeResourceHandler::Primary() const {
  if (auto* asset = quantitativeResource.Get()) return *asset;
  throw Engine::ConfigurationError("quantitativeResource is not set");
}

QuantitativeResourceScriptableModel& QuantitativeResourceHandler::Secondary() const {
  // Checked only on use: unlike the primary counter, an empty secondary one goes unnoticed until
  // an action asks for it.
  if (auto* asset = secondaryResource.Get()) return *asset;
  throw Engine::ConfigurationError("secondaryResource is not set");
}

Engine::Callback QuantitativeResourceHandler::AmountListener() {
  // Configure and Destroying both get their callback here, so the one removed is bound to the same
  // method and object as the one added.
  return Engine::Callback::Bind<&QuantitativeResourceHandler::OnAmountChanged>(this);
}

Engine::Callback QuantitativeResourceHandler::LoadedListener() {
  return Engine::Callback::Bind<&QuantitativeResourceHandler::OnLoaded>(this);
}

void QuantitativeResourceHandler::Configure() {
  // Listening is the first use of the reference, so a missing one surfaces here.
  auto& asset = Primary();
  asset.onAmountChanged.AddListener(AmountListener());
  asset.OnLoaded.Add(LoadedListener());
  // Set after both listeners are on. If Primary() throws, this stays empty and Destroying has
  // nothing to take off.
  _listened.Reset(&asset);
}

void QuantitativeResourceHandler::Destroying() {
  if (auto* asset = _listened.Get()) {
    asset->onAmountChanged.RemoveListener(AmountListener());
    asset->OnLoaded.Remove(LoadedListener());
  }
  _listened.Reset(nullptr);
}

void QuantitativeResourceHandler::OnAmountChanged() {
  onAmountChanged.Invoke();
  AmountChanged.Invoke();
}

void QuantitativeResourceHandler::OnLoaded() {
  // A load raises this port and not AmountChanged, so a graph that shows the amount has to follow
  // both.
  Loaded.Invoke();
}

void QuantitativeResourceHandler::Reflect(Core::Base::NodeBuilder<QuantitativeResourceHandler>& t) {
  t.Base<Core::Base::CoreComponent>().Group("QuantitativeResource");
  t.Output<&QuantitativeResourceHandler::AmountChanged>("AmountChanged");
  t.Output<&QuantitativeResourceHandler::Loaded>("Loaded");
  t.Field("onAmountChanged", &QuantitativeResourceHandler::onAmountChanged);
  t.Field("quantitativeResource", &QuantitativeResourceHandler::quantitativeResource);
  t.Field("secondaryResource", &QuantitativeResourceHandler::secondaryResource);
  t.Internal(&QuantitativeResourceHandler::_listened);
}

}  // namespace Vorn::QuantitativeResource::Components
