/*
 * Runs the three steps of a consent screen: branching on the stored answer, storing a new one and
 * opening an address. The branch and the recording share the answer held by GDPRService, so a
 * GetGDPRState that runs after SetUserConsent sees the new value. Each Action returns true,
 * whichever way it went.
 */
#include "analytics/consent/GetGDPRState.h"
#include "analytics/consent/OpenURL.h"
#include "analytics/consent/SetUserConsent.h"
#include "analytics/sdk/Services.h"
#include "analytics/services/GDPRService.h"
#include "engine/device/Device.h"

namespace Vorn::KelvoAnalytics::Actions::GDPR {

namespace {
constexpr const char* Group = "Kelvo Analytics/GDPR";
}

bool GetGDPRState::Action() {
  if (Services::GDPRService::GetAppliedState()) {
    OnApplies.Invoke();
  } else {
    OnDoesNotApplies.Invoke();
  }
  return true;
}

void GetGDPRState::Reflect(Core::Base::NodeBuilder<GetGDPRState>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Output<&GetGDPRState::OnApplies>("OnApplies");
  t.Output<&GetGDPRState::OnDoesNotApplies>("OnDoesNotApplies");
}

bool SetUserConsent::Action() {
  Services::GDPRService::SetAppliedState(state);
  // The SDK is told separately because the line above only updates the stored answer; a refusal is
  // passed on as well as a consent.
  Sdk::Services::Current().Ads().SetHasUserConsent(state);
  return true;
}

void SetUserConsent::Reflect(Core::Base::NodeBuilder<SetUserConsent>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Parameter("state", &SetUserConsent::state);
}

bool OpenURL::Action() {
  Engine::Device::Current().OpenAddress(url);
  return true;
}

void OpenURL::Reflect(Core::Base::NodeBuilder<OpenURL>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Parameter("url", &OpenURL::url);
}

}  // namespace Vorn::KelvoAnalytics::Actions::GDPR
