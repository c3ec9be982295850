/*
 * Counts presses against tapCount and raises the tap pair or, through Open, the open pair; in
 * both, the event list runs before the graph's port.
 */
#include "game/brumo/TapOpen.h"

namespace Game::Brumo {

void TapOpen::Open() {
  onOpen.Invoke();
  OnOpen.Invoke();
}

void TapOpen::Reset() {
  _tapedCount = 0;
  if (tapCount <= 0) Open();
}

void TapOpen::PointerDown(const Vorn::Engine::PointerEvent&) {
  // Saturates rather than wraps, so a held-down finger tapping forever never opens twice.
  if (_tapedCount <= tapCount) ++_tapedCount;
  // With tapCount 3, presses 1 and 2 are taps and press 3 opens; from press 4 on the count rests
  // at 4 and neither branch runs.
  if (_tapedCount < tapCount) {
    onTap.Invoke();
    OnTap.Invoke();
  } else if (_tapedCount == tapCount && tapCount > 0) {
    Open();
  }
}

void TapOpen::Reflect(Vorn::Core::Base::NodeBuilder<TapOpen>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Field("tapCount", &TapOpen::tapCount).AtLeast(0);
  t.Field("_tapedCount", &TapOpen::_tapedCount).AtLeast(0);
  t.Field("onTap", &TapOpen::onTap);
  t.Field("onOpen", &TapOpen::onOpen);
  t.Output<&TapOpen::OnTap>("OnTap");
  t.Output<&TapOpen::OnOpen>("OnOpen");
}

}  // namespace Game::Brumo
