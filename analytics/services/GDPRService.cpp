/*
 * Keeps the player's consent in whichever preference store is current, with no copy held here, so
 * a read goes to the store itself. Absence is tested apart from the value: StoredAnswer needs it
 * to tell "not asked yet" from refusal, while GetAppliedState answers false for both.
 */
#include "analytics/services/GDPRService.h"

#include <string>

#include "core/orm/Storage.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Services {

namespace ORM = Core::Packages::ScriptableORM;

namespace {

void ReportUnknown(const Engine::PreferenceStore& store) {
  const std::string key(GDPRService::GDPR_CURRENT_STATE);
  const std::string found = store.KindOf(key) == Engine::PreferenceStore::Kind::String
                                ? "the text '" + store.GetString(key).substr(0, 40) + "'"
                                : std::to_string(store.GetInt(key, 0));
  Engine::Log::Warning("The stored consent " + key + " holds " + found +
                       ", which is neither consent (1) nor refusal (0); it counts as no consent until the player "
                       "answers again");
}

}  // namespace

bool GDPRService::GetAppliedState() {
  const auto& store = ORM::CurrentPreferenceStore();
  // A missing key is the normal state before the first answer, so it returns before the check that
  // would log a warning.
  if (store.KindOf(GDPR_CURRENT_STATE) == Engine::PreferenceStore::Kind::None) return false;
  // A stored integer 7 fails this test, is reported, and then compares unequal to 1.
  const bool known = store.KindOf(GDPR_CURRENT_STATE) == Engine::PreferenceStore::Kind::Integer &&
                     (store.GetInt(GDPR_CURRENT_STATE, 0) == 0 || store.GetInt(GDPR_CURRENT_STATE, 0) == 1);
  if (!known) ReportUnknown(store);
  return store.GetInt(GDPR_CURRENT_STATE, 0) == 1;
}

void GDPRService::SetAppliedState(bool state) {
  ORM::CurrentPreferenceStore().SetInt(GDPR_CURRENT_STATE, state ? 1 : 0);
}

std::optional<bool> GDPRService::StoredAnswer() {
  if (ORM::CurrentPreferenceStore().KindOf(GDPR_CURRENT_STATE) == Engine::PreferenceStore::Kind::None) {
    return std::nullopt;
  }
  return GetAppliedState();
}

}  // namespace Vorn::KelvoAnalytics::Services
