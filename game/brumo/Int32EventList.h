#pragma once
// An inspector event list whose event carries a 32-bit number (an egg's open result).
// Configured calls name parameterless methods, as in every event list, and run first; code
// listeners then receive the number. A configured call that needs the number reads it from
// the component that raised the event (OpenPremialEggModelHolder keeps it in `result`).

#include <cstdint>

#include "core/base/EventList.h"
#include "engine/runtime/Callback.h"

namespace Game::Brumo {

class Int32EventList : public Vorn::Core::Base::EventList {
 public:
  using Int32Listener = Vorn::Engine::Delegate<std::int32_t>;

  // The configured calls and the parameterless listeners, then the number's listeners, each
  // from the list as it stood when Invoke began.
  void Invoke(std::int32_t value) const {
    EventList::Invoke();
    _valueListeners.Invoke(value);
  }

  using EventList::AddListener;
  using EventList::RemoveListener;
  void AddListener(Int32Listener listener) { _valueListeners.Add(std::move(listener)); }
  bool RemoveListener(const Int32Listener& listener) { return _valueListeners.Remove(listener); }
  std::size_t ValueListenerCount() const { return _valueListeners.Count(); }

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<Int32EventList>& t) {
    t.Name("Game.Brumo.Int32EventList").Base<Vorn::Core::Base::EventList>();
    t.Internal(&Int32EventList::_valueListeners);
  }

 private:
  Vorn::Engine::DelegateList<std::int32_t> _valueListeners;
};

}  // namespace Game::Brumo
