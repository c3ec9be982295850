// The holders that relay the premium-egg and open-egg assets' announcements into graphs.
#include "engine/runtime/Errors.h"
#include "game/brumo/components/OpenPremialEggModelHolder.h"
#include "game/brumo/components/PremialEggModelHolder.h"

namespace Game::Brumo::Components {

namespace {

// Callers receive a plain reference and need no null check of their own. An unset or destroyed
// object ends in a ConfigurationError that carries the field name: "premialEgg" gives "premialEgg
// is not set".
template <class T>
T& Required(const Vorn::Engine::Ref<T>& reference, const char* field) {
  T* object = reference.Get();
  if (!object) throw Vorn::Engine::ConfigurationError(std::string(field) + " is not set");
  return *object;
}

using Vorn::Engine::Callback;
using Vorn::Engine::Delegate;

}  // namespace

// --- PremialEggModelHolder

Models::PremialEggScriptableModel& PremialEggModelHolder::Asset() const {
  return Required(premialEgg, "premialEgg");
}

void PremialEggModelHolder::OnListEggChanged() {
  onListEggChanged.Invoke();
  ListEggChanged.Invoke();
}

// Asset() throws before the first listener is added, so a holder without an asset leaves
// _subscribed empty and Destroying has nothing to undo.
void PremialEggModelHolder::Configure() {
  auto& asset = Asset();
  asset.onEggListChanged.AddListener(Callback::Bind<&PremialEggModelHolder::OnListEggChanged>(this));
  asset.onLevelChanged.AddListener(Callback::Bind<&PremialEggModelHolder::OnLevelChanged>(this));
  asset.OnLoaded.Add(Callback::Bind<&PremialEggModelHolder::OnLoaded>(this));
  _subscribed = &asset;
}

// Each removal binds the same method and object as its counterpart in Configure. A listener added
// there needs its line here too, or a surviving asset would keep a callback into a destroyed
// holder.
void PremialEggModelHolder::Destroying() {
  // An asset destroyed first took its listener lists with it.
  if (auto* asset = _subscribed.Get()) {
    asset->onEggListChanged.RemoveListener(Callback::Bind<&PremialEggModelHolder::OnListEggChanged>(this));
    asset->onLevelChanged.RemoveListener(Callback::Bind<&PremialEggModelHolder::OnLevelChanged>(this));
    asset->OnLoaded.Remove(Callback::Bind<&PremialEggModelHolder::OnLoaded>(this));
  }
  // With the reference cleared, a second call would find no asset and do nothing.
  _subscribed.Reset();
}

void PremialEggModelHolder::Reflect(Vorn::Core::Base::NodeBuilder<PremialEggModelHolder>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>()
      .Group("Brumo")
      .Implements<Vorn::DragMergeMatch::Interfaces::IPlaceholderEggs>();
  t.Field("premialEgg", &PremialEggModelHolder::premialEgg);
  t.Field("onListEggChanged", &PremialEggModelHolder::onListEggChanged);
  t.Output<&PremialEggModelHolder::ListEggChanged>("ListEggChanged");
  t.Output<&PremialEggModelHolder::LevelChanged>("LevelChanged");
  t.Output<&PremialEggModelHolder::Loaded>("Loaded");
  t.Internal(&PremialEggModelHolder::_subscribed);
  t.Method<&PremialEggModelHolder::OnListEggChanged>("OnListEggChanged");
  t.Method<&PremialEggModelHolder::OnLevelChanged>("OnLevelChanged");
  t.Method<&PremialEggModelHolder::OnLoaded>("OnLoaded");
}

// --- OpenPremialEggModelHolder

Models::OpenPremialEggScriptableModel& OpenPremialEggModelHolder::Asset() const {
  return Required(openPremialEgg, "openPremialEgg");
}

// Reads openPremialEgg at the moment of the call, not _subscribed, and throws ConfigurationError
// while the field is unset.
void OpenPremialEggModelHolder::OpenEgg(std::int32_t idx) {
  Asset().OpenEgg(idx);
}

void OpenPremialEggModelHolder::OnTryOpen() {
  onTryOpen.Invoke();
  TryOpen.Invoke();
}

// The order matters because OpenResult carries no value: whatever runs from the port has to find
// the count in `result`. With count 2, `result` becomes 2, onOpenResult receives 2, and only then
// does OpenResult fire.
void OpenPremialEggModelHolder::OnOpenResult(std::int32_t count) {
  result = count;
  onOpenResult.Invoke(count);
  OpenResult.Invoke();
}

void OpenPremialEggModelHolder::Configure() {
  auto& asset = Asset();
  asset.onTryOpen.AddListener(Callback::Bind<&OpenPremialEggModelHolder::OnTryOpen>(this));
  // onOpenResult passes the count, so it takes a Delegate<std::int32_t>; the removal in Destroying
  // must use the same delegate type.
  asset.onOpenResult.AddListener(Delegate<std::int32_t>::Bind<&OpenPremialEggModelHolder::OnOpenResult>(this));
  // openPremialEgg is public and can be reassigned later, so the asset that holds the listeners is
  // remembered separately for Destroying.
  _subscribed = &asset;
}

void OpenPremialEggModelHolder::Destroying() {
  // Null when the asset was destroyed before this holder; there is then no list left to
  // unsubscribe from.
  if (auto* asset = _subscribed.Get()) {
    asset->onTryOpen.RemoveListener(Callback::Bind<&OpenPremialEggModelHolder::OnTryOpen>(this));
    asset->onOpenResult.RemoveListener(Delegate<std::int32_t>::Bind<&OpenPremialEggModelHolder::OnOpenResult>(this));
  }
  _subscribed.Reset();
}

void OpenPremialEggModelHolder::Reflect(Vorn::Core::Base::NodeBuilder<OpenPremialEggModelHolder>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Field("openPremialEgg", &OpenPremialEggModelHolder::openPremialEgg);
  t.Field("onTryOpen", &OpenPremialEggModelHolder::onTryOpen);
  t.Field("onOpenResult", &OpenPremialEggModelHolder::onOpenResult);
  t.Output<&OpenPremialEggModelHolder::TryOpen>("TryOpen");
  t.Output<&OpenPremialEggModelHolder::OpenResult>("OpenResult");
  // Exposed as a field next to the ports because the count does not travel through OpenResult.
  t.Field("result", &OpenPremialEggModelHolder::result);
  t.Internal(&OpenPremialEggModelHolder::_subscribed);
  t.Method<&OpenPremialEggModelHolder::OnTryOpen>("OnTryOpen");
  t.Method<&OpenPremialEggModelHolder::OpenEgg>("OpenEgg");
}

}  // namespace Game::Brumo::Components
