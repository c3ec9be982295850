#pragma once
// The phone the game runs on: vibration and haptic presets, network reachability and
// opening a web address in the browser. There is one device per process, reached through
// Device::Current() by anything that runs (actions have no other way to it). Every part
// is injectable: haptic requests are recorded and handed to an output (the window front
// end, a platform layer), reachability comes from a probe, and addresses go to an opener.
// Tests install a fresh device with ScopedDevice.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Engine {

// The haptics library's preset patterns, numbered as graphs store them.
enum class HapticPreset {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};
std::string_view ToString(HapticPreset preset);

// One buzz of a haptic pattern: after `delay` seconds of stillness, `duration` seconds at
// `intensity` (0 to 1) with `sharpness` (0 a soft rumble, 1 a crisp tick).
struct HapticPulse {
  float delay = 0;
  float duration = 0;
  float intensity = 0;
  float sharpness = 0;
  bool operator==(const HapticPulse&) const = default;
};

// What a preset plays, pulse after pulse: a platform output turns it into its own
// vibration calls (amplitude and length where the device can, a plain buzz elsewhere).
struct HapticPattern {
  std::vector<HapticPulse> pulses;
  // From the first pulse's start to the last one's end.
  float Duration() const;
};
const HapticPattern& PatternOf(HapticPreset preset);
// The preset of a stored number (0 to 8), or nothing.
std::optional<HapticPreset> HapticPresetOf(int number);

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};
std::string_view ToString(NetworkReachability reachability);

struct HapticRequest {
  enum class Kind { Vibration, Preset };
  Kind kind = Kind::Vibration;
  HapticPreset preset = HapticPreset::Selection;  // for Kind::Preset
  bool operator==(const HapticRequest&) const = default;

  static HapticRequest Vibration() { return {}; }
  static HapticRequest Of(HapticPreset preset) { return {Kind::Preset, preset}; }
};

class Device {
 public:
  using HapticOutput = std::function<void(const HapticRequest&)>;
  using ReachabilityProbe = std::function<NetworkReachability()>;
  // Opens a checked http(s) address; false when it could not.
  using AddressOpener = std::function<bool(const std::string& address)>;

  // How many haptic requests and opened addresses the record keeps (the most recent).
  static constexpr std::size_t RecordLimit = 256;
  // Longer addresses are refused; browsers and platforms cap them around here too.
  static constexpr std::size_t MaxAddressLength = 8192;

  // Starts with the platform defaults: no haptic output, the system reachability probe and
  // the system opener.
  Device();

  // The device of this process.
  static Device& Current();
  // Makes `device` the current one (null: back to the process's own); returns the previous.
  static Device* Install(Device* device);

  // --- haptics
  // The platform's standard short vibration.
  void Vibrate();
  // Plays `preset`'s pattern (PatternOf). A number outside the presets is refused with a
  // warning.
  void PlayHaptic(HapticPreset preset);
  // The player's haptics setting; while it is off, requests are dropped (and not recorded).
  void SetHapticsEnabled(bool enabled) { _hapticsEnabled = enabled; }
  bool HapticsEnabled() const { return _hapticsEnabled; }
  void SetHapticOutput(HapticOutput output) { _hapticOutput = std::move(output); }
  // What was asked to play, most recent last (kept headless too, so tests can read it).
  const std::deque<HapticRequest>& HapticRequests() const { return _haptics; }
  // Every request since the device was made, including those the record no longer holds.
  std::size_t HapticRequestCount() const { return _hapticCount; }

  // --- network
  NetworkReachability Reachability() const;
  bool IsNetworkReachable() const { return Reachability() != NetworkReachability::NotReachable; }
  void SetReachabilityProbe(ReachabilityProbe probe) { _probe = std::move(probe); }
  // Reachability of this machine: some network interface other than loopback is up.
  static NetworkReachability SystemReachability();

  // --- web addresses
  // Opens `address` in the browser if it is a well-formed http or https address; anything
  // else is refused with a warning in the log and false. Returns what the opener returned.
  bool OpenAddress(std::string_view address);
  void SetAddressOpener(AddressOpener opener) { _opener = std::move(opener); }
  // Addresses handed to the opener, most recent last.
  const std::deque<std::string>& OpenedAddresses() const { return _opened; }
  // Why `address` is not one the device opens, or nothing when it is.
  static std::optional<std::string> CheckWebAddress(std::string_view address);
  // Logs the address and, where there is a desktop session to show a browser in, hands
  // it to xdg-open, started directly (no shell) with the address as its one argument.
  static bool SystemOpener(const std::string& address);

  void ClearRecord();

 private:
  bool _hapticsEnabled = true;
  HapticOutput _hapticOutput;
  ReachabilityProbe _probe;
  AddressOpener _opener;
  std::deque<HapticRequest> _haptics;
  std::size_t _hapticCount = 0;
  std::deque<std::string> _opened;

  void Request(const HapticRequest& request);
};

// Installs a fresh device for its lifetime (reachable over the local network, addresses
// recorded but opened nowhere) and restores the previous one after.
class ScopedDevice {
 public:
  ScopedDevice();
  ~ScopedDevice();
  ScopedDevice(const ScopedDevice&) = delete;
  ScopedDevice& operator=(const ScopedDevice&) = delete;
  Device& operator*() { return _device; }
  Device* operator->() { return &_device; }

 private:
  Device _device;
  Device* _previous;
};

}  // namespace Vorn::Engine
