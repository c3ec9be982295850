#include "engine/device/Device.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/runtime/Log.h"

extern char** environ;

namespace Vorn::Engine {
namespace {

Device*& Installed() {
  static Device* installed = nullptr;
  return installed;
}

template <class T>
void Keep(std::deque<T>& record, T value) {
  // Both records share this trimming: the 257th entry pushes out the first.
  record.push_back(std::move(value));
  while (record.size() > Device::RecordLimit) record.pop_front();
}

// The address as a log line may show it: control characters replaced, length capped, so
// outside text cannot forge or flood log lines.
std::string Printable(std::string_view address) {
  constexpr std::size_t shown = 200;
  std::string out;
  // The cap counts input bytes, so a 250-byte address gives 200 characters plus the three dots.
  for (char c : address.substr(0, shown)) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (address.size() > shown) out += "...";
  return out;
}

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view ToString(HapticPreset preset) {
  static constexpr std::array<std::string_view, 9> names = {
      "Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
      "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact",
  };
  // A negative value turns into a huge index here, so the one comparison below covers both ends of
  // the range.
  const auto index = static_cast<std::size_t>(preset);
  return index < names.size() ? names[index] : std::string_view("Unknown");
}

float HapticPattern::Duration() const {
  float total = 0;
  for (const HapticPulse& p : pulses) total += p.delay + p.duration;
  return pulses.empty() ? 0.0f : total - pulses.front().delay;
}

const HapticPattern& PatternOf(HapticPreset preset) {
  // Notifications are short sequences a player tells apart by rhythm (rising for success,
  // falling for a warning, three for a failure); impacts are one pulse each, from a light
  // tap to a heavy thud, a crisp rigid knock and a soft cushioned one.
  static const std::array<HapticPattern, 9> patterns = {{
      {{{0, 0.010f, 0.35f, 0.7f}}},
      {{{0, 0.015f, 0.5f, 0.6f}, {0.06f, 0.025f, 1.0f, 0.6f}}},
      {{{0, 0.025f, 1.0f, 0.5f}, {0.08f, 0.015f, 0.5f, 0.5f}}},
      {{{0, 0.020f, 0.7f, 0.5f}, {0.05f, 0.020f, 0.7f, 0.5f}, {0.05f, 0.040f, 1.0f, 0.3f}}},
      {{{0, 0.015f, 0.4f, 0.5f}}},
      {{{0, 0.020f, 0.7f, 0.5f}}},
      {{{0, 0.030f, 1.0f, 0.3f}}},
      {{{0, 0.010f, 0.9f, 1.0f}}},
      {{{0, 0.040f, 0.5f, 0.1f}}},
  }};
  const auto index = static_cast<std::size_t>(preset);
  return patterns[index < patterns.size() ? index : 0];
}

std::optional<HapticPreset> HapticPresetOf(int number) {
  if (number < 0 || number > static_cast<int>(HapticPreset::SoftImpact)) return std::nullopt;
  return static_cast<HapticPreset>(number);
}

std::string_view ToString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value that is none of the enumerators. Leaving out a default case lets
  // compilers warn when a new enumerator is not handled.
  return "NotReachable";
}

Device::Device() : _probe(&Device::SystemReachability), _opener(&Device::SystemOpener) {}

Device& Device::Current() {
  static Device own;
  Device* installed = Installed();
  return installed ? *installed : own;
}

Device* Device::Install(Device* device) {
  // The device is not owned: whoever installs one keeps it alive until another replaces it.
  Device* previous = Installed();
  Installed() = device;
  return previous;
}

// --- haptics ---------------------------------------------------------------------------

void Device::Vibrate() {
  Request(HapticRequest::Vibration());
}

void Device::PlayHaptic(HapticPreset preset) {
  if (!HapticPresetOf(static_cast<int>(preset))) {
    Log::Warning("Unknown haptic preset " + std::to_string(static_cast<int>(preset)) + "; nothing played");
    return;
  }
  Request(HapticRequest::Of(preset));
}

void Device::Request(const HapticRequest& request) {
  if (!_hapticsEnabled) return;
  // Recorded before the output runs, so an output that reads the record finds this request in it.
  Keep(_haptics, request);
  ++_hapticCount;
  if (_hapticOutput) _hapticOutput(request);
}

// --- network ---------------------------------------------------------------------------

NetworkReachability Device::Reachability() const {
  return _probe ? _probe() : NetworkReachability::NotReachable;
}

NetworkReachability Device::SystemReachability() {
  std::error_code ec;
  const std::filesystem::path root = "/sys/class/net";
  // With the error code, a directory that cannot be opened gives an empty range instead of an
  // exception, and the answer is NotReachable.
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    if (entry.path().filename() == "lo") continue;
    std::ifstream state(entry.path() / "operstate");
    std::string value;
    // An interface whose state is unreadable or any word but "up" is passed over. Whatever kind of
    // link is up counts as local network; the carrier value is not returned from here.
    if (state >> value && value == "up") return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

// --- web addresses -----------------------------------------------------------------------

std::optional<std::string> Device::CheckWebAddress(std::string_view address) {
  if (address.empty()) return "the address is empty";
  if (address.size() > MaxAddressLength) return "the address is longer than " + std::to_string(MaxAddressLength);
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    // The space itself (0x20) is refused too, hence <= here where Printable has <. Bytes from 0x80
    // up pass.
    if (u <= 0x20 || u == 0x7f) return std::string("the address holds a space or control character");
  }
  // scheme = letter *( letter / digit / "+" / "-" / "." ), ended by the first ":".
  const std::size_t colon = address.find(':');
  // Reading the first character is valid because the empty address was turned away above.
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0]))) {
    return "the address has no scheme";
  }
  const std::string_view scheme = address.substr(0, colon);
  for (char c : scheme) {
    if (!IsSchemeChar(c)) return "the address has no scheme";
  }
  // Schemes ignore case, so "HTTPS" passes. Only this copy is lowered; the address goes to the
  // opener as given.
  const std::string lower = Lower(scheme);
  if (lower != "http" && lower != "https") return "only http and https addresses are opened, not '" + lower + "'";
  // hier-part = "//" authority path: a web address names a host.
  const std::string_view rest = address.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "the address names no host";
  std::string_view authority = rest.substr(2);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Drops user information up to the last "@": "me:pw@host:80" leaves "host:80", so "me@" alone is
  // seen to name no host.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  if (authority.empty()) return "the address names no host";
  // A port may follow the host; an IPv6 literal in brackets holds colons of its own.
  const std::string_view host = authority.front() == '[' ? authority : authority.substr(0, authority.rfind(':'));
  // Without a colon rfind gives npos and the whole authority is kept, while ":80" leaves nothing
  // and is refused here.
  if (host.empty()) return "the address names no host";
  return std::nullopt;
}

bool Device::OpenAddress(std::string_view address) {
  if (auto problem = CheckWebAddress(address)) {
    Log::Warning("Refused to open web address '" + Printable(address) + "': " + *problem);
    return false;
  }
  std::string checked(address);
  // Recorded before the opener is looked for, so an address that passed the check is in the record
  // even when nothing can open it.
  Keep(_opened, checked);
  if (!_opener) {
    Log::Warning("No way to open web address '" + Printable(address) + "' on this device");
    return false;
  }
  return _opener(checked);
}

bool Device::SystemOpener(const std::string& address) {
  Log::Info("Opening web address " + Printable(address));
  // Headless runs (tests, autoplay, servers) have no browser to show.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return true;
  // The address goes to the program as one argument, never through a shell, and it
  // cannot be taken for an option: a checked address starts with its scheme.
  std::string program = "xdg-open";
  // The argument vector takes mutable char pointers, so both strings are local copies that must
  // outlive the spawn call.
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH for the program and returns the error number itself, zero meaning
  // that it started.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Could not start xdg-open for web address " + Printable(address));
    return false;
  }
  // Reaped off the main thread: the opener may take a while to hand over to a browser.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // True means the program was started; its exit status is discarded, so a later failure in it
  // does not show here.
  return true;
}

void Device::ClearRecord() {
  _haptics.clear();
  _opened.clear();
  // The count restarts with the records, while the haptics setting, output, probe and opener stay
  // as they are.
  _hapticCount = 0;
}

// --- tests -----------------------------------------------------------------------------

ScopedDevice::ScopedDevice() : _previous(Device::Install(&_device)) {
  // The device is already current at this point: _device is declared before _previous, so it was
  // fully built when the initialiser installed it.
  _device.SetReachabilityProbe([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
  _device.SetAddressOpener([](const std::string&) { return true; });
}

ScopedDevice::~ScopedDevice() {
  // Runs before _device is destroyed, so Current does not return a dead device. Nested scopes must
  // end in reverse order, each putting back the one outside it.
  Device::Install(_previous);
}

}  // namespace Vorn::Engine
