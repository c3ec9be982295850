// The device: haptic requests recorded and handed to the output, the player's haptics
// setting, injectable reachability, and web addresses checked before they reach the opener.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/runtime/Log.h"

using namespace Vorn::Engine;

TEST(Device, VibrationAndPresetsAreRecordedInOrderAndReachTheOutput) {
  // Becomes the current device until the end of the scope, so Device::Current() and the local
  // handle reach the same object. Requests below go in through either one.
  ScopedDevice device;
  std::vector<HapticRequest> heard;
  device->SetHapticOutput([&](const HapticRequest& r) { heard.push_back(r); });
  Device::Current().Vibrate();
  Device::Current().PlayHaptic(HapticPreset::HeavyImpact);
  Device::Current().PlayHaptic(HapticPreset::Selection);
  const std::vector<HapticRequest> expected = {HapticRequest::Vibration(), HapticRequest::Of(HapticPreset::HeavyImpact),
                                               HapticRequest::Of(HapticPreset::Selection)};
  // The record is copied into a vector so that it can be compared with the expected list, order
  // included. The output must have heard the same list.
  EXPECT_EQ(std::vector<HapticRequest>(device->HapticRequests().begin(), device->HapticRequests().end()), expected);
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(ToString(HapticPreset::SoftImpact), "SoftImpact");
  EXPECT_EQ(static_cast<int>(HapticPreset::SoftImpact), 8);
}

// The nine presets a graph plays by number: each a pattern of its own that an output can
// play, the notifications told apart by rhythm, the impacts one pulse each.
TEST(Device, EveryPresetNumberPlaysAPatternOfItsOwn) {
  ScopedDevice device;
  // Keeps the addresses of patterns from earlier rounds, which works only while PatternOf returns
  // references to patterns that outlive the call.
  std::vector<const HapticPattern*> seen;
  for (int number = 0; number <= 8; ++number) {
    const auto preset = HapticPresetOf(number);
    ASSERT_TRUE(preset) << number;
    const HapticPattern& pattern = PatternOf(*preset);
    ASSERT_FALSE(pattern.pulses.empty()) << ToString(*preset);
    // Numbers 1 to 3 are the notifications and need several pulses. For the others the check
    // demands exactly one, as an empty pattern has already ended the test above.
    EXPECT_EQ(pattern.pulses.size() > 1, number >= 1 && number <= 3) << ToString(*preset);
    for (const HapticPulse& pulse : pattern.pulses) {
      EXPECT_GT(pulse.duration, 0.0f);
      EXPECT_GT(pulse.intensity, 0.0f);
      EXPECT_LE(pulse.intensity, 1.0f);
      EXPECT_GE(pulse.sharpness, 0.0f);
      EXPECT_LE(pulse.sharpness, 1.0f);
    }
    EXPECT_GT(pattern.Duration(), 0.0f);
    EXPECT_LT(pattern.Duration(), 0.5f) << "feedback, not an alarm";
    // Compares the pulses themselves, not the addresses, with those of each preset before it, so
    // over the whole loop every pair is checked once.
    for (const HapticPattern* other : seen) EXPECT_NE(other->pulses, pattern.pulses) << ToString(*preset);
    seen.push_back(&pattern);
    device->PlayHaptic(*preset);
    EXPECT_EQ(device->HapticRequests().back(), HapticRequest::Of(*preset));
  }
  // The numbers just outside 0 to 8 give no preset, at both ends.
  EXPECT_FALSE(HapticPresetOf(-1));
  EXPECT_FALSE(HapticPresetOf(9));
  // Success: 15 ms, 60 ms still, 25 ms.
  EXPECT_FLOAT_EQ(PatternOf(HapticPreset::Success).Duration(), 0.1f);
}

TEST(Device, HapticsSwitchedOffDropRequestsAndTheRecordStaysBounded) {
  ScopedDevice device;
  int heard = 0;
  device->SetHapticOutput([&](const HapticRequest&) { ++heard; });
  device->SetHapticsEnabled(false);
  // A request made while haptics are off is dropped, not held back: it is neither heard nor
  // counted. The exact count after switching on again shows that it does not turn up later either.
  device->Vibrate();
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(device->HapticRequestCount(), 0u);
  device->SetHapticsEnabled(true);
  for (std::size_t i = 0; i < Device::RecordLimit + 10; ++i) device->Vibrate();
  // The count runs on past the limit while the stored list stops growing, so the two differ by the
  // ten requests beyond RecordLimit.
  EXPECT_EQ(device->HapticRequestCount(), Device::RecordLimit + 10);
  EXPECT_EQ(device->HapticRequests().size(), Device::RecordLimit);
}

TEST(Device, AnUnknownPresetNumberIsRefusedWithALogLine) {
  ScopedDevice device;
  ScopedLogCapture log;
  // The cast makes a value that names no preset, as a bad number from outside could. It must be
  // refused before it is recorded, and the log line has to show the number.
  device->PlayHaptic(static_cast<HapticPreset>(42));
  EXPECT_EQ(device->HapticRequestCount(), 0u);
  EXPECT_TRUE(log->Contains("Unknown haptic preset 42"));
}

TEST(Device, ReachabilityComesFromTheInjectedProbe) {
  ScopedDevice device;
  // What a device answers before any probe is set.
  EXPECT_EQ(Device::Current().Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  device->SetReachabilityProbe([] { return NetworkReachability::NotReachable; });
  EXPECT_FALSE(Device::Current().IsNetworkReachable());
  device->SetReachabilityProbe([] { return NetworkReachability::ReachableViaCarrierDataNetwork; });
  EXPECT_TRUE(Device::Current().IsNetworkReachable());
  // Clearing the probe does not bring back that first answer: a device without a probe reports
  // that nothing is reachable.
  device->SetReachabilityProbe(nullptr);
  EXPECT_EQ(device->Reachability(), NetworkReachability::NotReachable);
}

TEST(Device, ScopedDevicesNestAndRestoreThePreviousOne) {
  // The device that is current outside any scope. The checks compare addresses, so each scope's
  // end has to bring back the very same object, not an equal one.
  Device& own = Device::Current();
  {
    ScopedDevice outer;
    {
      ScopedDevice inner;
      EXPECT_EQ(&Device::Current(), &*inner);
    }
    EXPECT_EQ(&Device::Current(), &*outer);
  }
  EXPECT_EQ(&Device::Current(), &own);
}

TEST(Device, OnlyWellFormedHttpAndHttpsAddressesReachTheOpener) {
  struct Case {
    std::string address;
    bool opened;
    const char* reason;  // part of the refusal's log line
  };
  // The address with a NUL passes its length, 22: twenty characters up to the slash, the NUL and
  // the x. Without the length the string would end at the NUL and be well formed. The last address
  // is the twenty-character prefix plus MaxAddressLength letters, so it exceeds the limit by
  // twenty.
  const std::vector<Case> cases = {
      {"https://example.org/privacy", true, ""},
      {"http://example.org", true, ""},
      {"HTTPS://Example.org/a?b=c#d", true, ""},
      {"https://user@example.org:8443/x", true, ""},
      {"https://[::1]:8080/", true, ""},
      {"file:///etc/passwd", false, "only http and https addresses are opened, not 'file'"},
      {"javascript:alert(1)", false, "not 'javascript'"},
      {"intent://scan/#Intent;scheme=zxing;end", false, "not 'intent'"},
      {"httpx://example.org", false, "not 'httpx'"},
      {"https:example.org", false, "names no host"},
      {"https://", false, "names no host"},
      {"https://:443/", false, "names no host"},
      {"https://user@/", false, "names no host"},
      {"example.org/https://", false, "has no scheme"},
      {"//example.org", false, "has no scheme"},
      {"-https://example.org", false, "has no scheme"},
      {"", false, "is empty"},
      {"https://example.org/a b", false, "space or control character"},
      {"https://example.org/\nINFO forged line", false, "space or control character"},
      {std::string("https://example.org/\0x", 22), false, "space or control character"},
      {"https://example.org/" + std::string(Device::MaxAddressLength, 'a'), false, "longer than 8192"},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters so that the overlong address does not flood a failure message.
    SCOPED_TRACE(c.address.substr(0, 60));
    // Each case gets its own device, log and opener, so the sizes checked below count this case
    // alone.
    ScopedDevice device;
    ScopedLogCapture log;
    std::vector<std::string> opened;
    device->SetAddressOpener([&](const std::string& a) {
      opened.push_back(a);
      return true;
    });
    EXPECT_EQ(Device::Current().OpenAddress(c.address), c.opened);
    if (c.opened) {
      EXPECT_EQ(opened, std::vector<std::string>{c.address});
      EXPECT_EQ(device->OpenedAddresses().size(), 1u);
      EXPECT_TRUE(log->Lines().empty());
    } else {
      // A refusal has to come before both the opener and the record, so neither may have seen the
      // address.
      EXPECT_TRUE(opened.empty());
      EXPECT_TRUE(device->OpenedAddresses().empty());
      // Ends the test unless there is exactly one line, because the checks after it read
      // Lines()[0].
      ASSERT_EQ(log->Lines().size(), 1u);
      EXPECT_EQ(log->Lines()[0].level, LogLevel::Warning);
      EXPECT_NE(log->Lines()[0].text.find("Refused to open web address"), std::string::npos);
      EXPECT_NE(log->Lines()[0].text.find(c.reason), std::string::npos) << log->Lines()[0].text;
      // The refusal never carries the outside text's line breaks into the log.
      EXPECT_EQ(log->Lines()[0].text.find('\n'), std::string::npos);
    }
  }
}

TEST(Device, AnOpenerThatFailsMakesOpenAddressFail) {
  ScopedDevice device;
  device->SetAddressOpener([](const std::string&) { return false; });
  EXPECT_FALSE(device->OpenAddress("https://example.org"));
  device->SetAddressOpener(nullptr);
  // Capturing starts only after the first failure, so the line found below belongs to the call
  // without an opener, not to the one whose opener returned false.
  ScopedLogCapture log;
  EXPECT_FALSE(device->OpenAddress("https://example.org"));
  EXPECT_TRUE(log->Contains("No way to open web address"));
}
