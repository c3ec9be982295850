#pragma once
// The clocks of one application: scaled and unscaled frame time, the fixed physics step,
// the time scale, the game clock, the unscaled clock and a wall clock. The frame loop
// advances them; the wall clock is injectable so real-time production is testable.

#include <chrono>
#include <cstdint>
#include <functional>

namespace Vorn::Engine {

class Time {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  // Scaled time of the current frame; inside a physics step, the fixed step.
  float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  float FixedDeltaTime() const { return _fixedDeltaTime; }
  void SetFixedDeltaTime(float seconds);
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale);
  // Longest frame the loop simulates; longer frames are cut to it.
  float MaximumDeltaTime() const { return _maximumDeltaTime; }
  void SetMaximumDeltaTime(float seconds);

  // Game clock (scaled), unscaled clock, both in seconds since the application started.
  double GameTime() const { return _inFixedStep ? _fixedTime : _gameTime; }
  double UnscaledTime() const { return _unscaledTime; }
  double FixedTime() const { return _fixedTime; }
  std::uint64_t FrameCount() const { return _frameCount; }
  bool InFixedStep() const { return _inFixedStep; }

  std::chrono::system_clock::time_point Now() const {
    return _wallClock ? _wallClock() : std::chrono::system_clock::now();
  }
  void SetWallClock(WallClock clock) { _wallClock = std::move(clock); }

 private:
  friend class Application;

  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  float _fixedDeltaTime = 0.02f;
  float _timeScale = 1;
  float _maximumDeltaTime = 1.0f / 3.0f;
  double _gameTime = 0;
  double _unscaledTime = 0;
  double _fixedTime = 0;
  double _fixedAccumulator = 0;
  std::uint64_t _frameCount = 0;
  bool _inFixedStep = false;
  WallClock _wallClock;
};

}  // namespace Vorn::Engine
