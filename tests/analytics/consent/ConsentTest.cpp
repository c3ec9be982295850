// The consent screen's nodes: the branch on the stored answer, the answer recorded and
// handed to the ad SDK, and the privacy page opened in the browser (web addresses only).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/consent/GetGDPRState.h"
#include "analytics/consent/OpenURL.h"
#include "analytics/consent/SetUserConsent.h"
#include "analytics/services/GDPRService.h"
#include "core/orm/Storage.h"
#include "support/AdTestWorld.h"

namespace Vorn::Testing::Consent {
namespace {

namespace GDPR = KelvoAnalytics::Actions::GDPR;
using KelvoAnalytics::Services::GDPRService;

class ConsentTest : public ::testing::Test {
 protected:
  // All the nodes sit in one graph, and each test fires the ones it needs. Only agree has its
  // state set; refuse keeps the default, which is stored as 0.
  ConsentTest() {
    GraphBuilder graph("Consent");
    state = &graph.Action<GDPR::GetGDPRState>();
    agree = &graph.Action<GDPR::SetUserConsent>();
    agree->state = true;
    refuse = &graph.Action<GDPR::SetUserConsent>();
    open = &graph.Action<GDPR::OpenURL>();
    state->OnApplies.AddListener(Engine::Callback::From([this] { branches.push_back("applies"); }));
    state->OnDoesNotApplies.AddListener(Engine::Callback::From([this] { branches.push_back("does not apply"); }));
    t.world.Spawn(graph.Release());
  }
  // Clears the list first, so only this request counts. Firing both branches or neither gives a
  // text that no test expects.
  std::string Branch() {
    branches.clear();
    state->Execute.Invoke();
    return branches.size() == 1 ? branches[0] : "none or both";
  }
  Engine::PreferenceStore& Store() { return Core::Packages::ScriptableORM::CurrentPreferenceStore(); }

  AdTestWorld t;
  GDPR::GetGDPRState* state = nullptr;
  GDPR::SetUserConsent* agree = nullptr;
  GDPR::SetUserConsent* refuse = nullptr;
  GDPR::OpenURL* open = nullptr;
  std::vector<std::string> branches;
};

TEST_F(ConsentTest, AFreshInstallDoesNotApplyAndEachAnswerIsStoredAndHandedToTheSdk) {
  EXPECT_EQ(Branch(), "does not apply");
  // Asking for the state must not write one: a key created here would turn "not asked yet" into an
  // answer.
  EXPECT_FALSE(Store().HasKey("gdpr_current_state"));
  refuse->Execute.Invoke();
  // The fallback of -1 tells a missing key from a stored refusal, which is 0.
  EXPECT_EQ(Store().GetInt("gdpr_current_state", -1), 0);
  EXPECT_EQ(Branch(), "does not apply");
  EXPECT_EQ(t.Network().UserConsent(), false);
  agree->Execute.Invoke();
  EXPECT_EQ(Store().GetInt("gdpr_current_state", -1), 1);
  EXPECT_EQ(Branch(), "applies");
  EXPECT_EQ(t.Network().UserConsent(), true);
}

// Each case overwrites the same key, the last even with text instead of a number. A stored -1 is
// reported as a bad value and not taken for a missing answer.
TEST_F(ConsentTest, AStoredValueOfNeitherStateCountsAsNoConsentAndSaysSo) {
  struct Case {
    std::function<void(Engine::PreferenceStore&)> store;
    const char* found;
  };
  for (const Case& c : {Case{[](auto& s) { s.SetInt("gdpr_current_state", 2); }, "holds 2"},
                        Case{[](auto& s) { s.SetInt("gdpr_current_state", -1); }, "holds -1"},
                        Case{[](auto& s) { s.SetString("gdpr_current_state", "yes"); }, "holds the text 'yes'"}}) {
    c.store(Store());
    EXPECT_EQ(Branch(), "does not apply") << c.found;
    // The log keeps growing through the loop, but none of the three texts is contained in another,
    // so an earlier case can't satisfy a later one.
    EXPECT_TRUE(t.world.LogLines().Contains(c.found)) << c.found;
    EXPECT_EQ(GDPRService::StoredAnswer(), false);
  }
}

// Of the three addresses only the https one reaches the device. The script address and the blank
// one are each refused with a log line, and OnExecuted still fires for all three, so the consent
// screen doesn't get stuck on a bad address.
TEST_F(ConsentTest, ThePrivacyPageOpensOnlyAsAWebAddressAndTheChainGoesOnEitherWay) {
  int executed = 0;
  open->OnExecuted.AddListener(Engine::Callback::From([&] { ++executed; }));
  open->url = "https://example.org/privacy";
  open->Execute.Invoke();
  open->url = "javascript:alert(1)";
  open->Execute.Invoke();
  open->url = "";
  open->Execute.Invoke();
  EXPECT_EQ(executed, 3);
  // Stops the test unless exactly one address was opened, since the next line reads the first
  // entry.
  ASSERT_EQ(t.device->OpenedAddresses().size(), 1u);
  EXPECT_EQ(t.device->OpenedAddresses()[0], "https://example.org/privacy");
  EXPECT_EQ(t.world.LogLines().Count("Refused to open web address"), 2u);
}

}  // namespace
}  // namespace Vorn::Testing::Consent
