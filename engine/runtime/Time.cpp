#include "engine/runtime/Time.h"

#include <cmath>
#include <string>

#include "engine/runtime/Log.h"

namespace Vorn::Engine {

// A bad clock setting is refused with a log line and the old value kept: a negative scale
// would run the game clock backwards and a zero step would never end the fixed-step loop.

void Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Error("Time: fixed step " + std::to_string(seconds) + " s refused; it must be a positive number of seconds");
    return;
  }
  _fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("Time: time scale " + std::to_string(scale) + " refused; it must be zero or more");
    return;
  }
  _timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Error("Time: maximum frame time " + std::to_string(seconds) +
               " s refused; it must be a positive number of seconds");
    return;
  }
  _maximumDeltaTime = seconds;
}

}  // namespace Vorn::Engine
