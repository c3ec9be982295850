#pragma once
// The player's data-processing consent, one flag in the preference store: 1 when the
// recorded answer is consent, 0 when it is refusal, absent before any answer. Anything else
// found there (another number, a text) counts as no consent and is reported.

#include <optional>
#include <string_view>

namespace Vorn::KelvoAnalytics::Services {

class GDPRService {
 public:
  static constexpr std::string_view GDPR_CURRENT_STATE = "gdpr_current_state";

  // Whether the stored value is 1.
  static bool GetAppliedState();
  static void SetAppliedState(bool state);
  // The recorded answer, or none before the player answered. A stored value that is
  // neither 0 nor 1 is reported with a warning and counts as refusal.
  static std::optional<bool> StoredAnswer();
};

}  // namespace Vorn::KelvoAnalytics::Services
