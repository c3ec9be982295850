#pragma once
// Opens its object after a number of presses: every press short of the count is reported
// as a tap, the press that reaches it opens, later presses report nothing. Enabling the
// component again starts the count anew, so an egg whose offer was declined can be opened
// a second time.

#include <cstdint>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"

namespace Game::Brumo {

class TapOpen final : public Vorn::Core::Base::CoreComponent {
 public:
  std::int32_t tapCount = 3;
  std::int32_t _tapedCount = 0;
  Vorn::Engine::EventList<> onTap;
  Vorn::Engine::EventList<> onOpen;
  Vorn::Core::Base::OutputCorePort OnTap;
  Vorn::Core::Base::OutputCorePort OnOpen;

  // onOpen, then OnOpen.
  void Open();

  static void Reflect(Vorn::Core::Base::NodeBuilder<TapOpen>& t);

 protected:
  void BecameEnabled() override { Reset(); }
  void FirstFrame() override { Reset(); }
  void PointerDown(const Vorn::Engine::PointerEvent& event) override;

 private:
  // The count starts at zero; with no taps needed the object opens at once.
  void Reset();
};

}  // namespace Game::Brumo
