/*
 * Turns the creature level into a coin reward, scales it by the angle of the dial's needle, and
 * shows or pays the result. The reward actions share WinReward for the amount, and the two dial
 * actions share DialFactor and Scaled, so the claim label and the payout follow the same rules.
 * The multiplied payout adds only the part beyond the plain reward, so it relies on ApplyWinReward
 * having run as well. The other actions keep the level's analytics record and time, detect the
 * joystick's release, and write or test the advert status.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/orm/Storage.h"
#include "game/brumo/actions/ApplyWinReward.h"
#include "game/brumo/actions/ApplyWinRewardMultiplied.h"
#include "game/brumo/actions/CalculateWinReward.h"
#include "game/brumo/actions/CheckAdsStatus.h"
#include "game/brumo/actions/FillAnalyticsData.h"
#include "game/brumo/actions/FillLevelStateTime.h"
#include "game/brumo/actions/SetAdsStatus.h"
#include "game/brumo/actions/StopCheck.h"
#include "game/brumo/actions/UpdateClaimRewardValue.h"
#include "modules/merge/examples/utils/ShortValueConverter.h"

namespace Game::Brumo::Actions {

namespace {

namespace Base = Vorn::Core::Base;
using Vorn::DragMergeMatch::Examples::Utils::ShortValueConverter;

constexpr const char* Group = "Brumo";

// R, the reward of the creature level the handler's primary counter holds.
std::int32_t WinReward(const QuantitativeResourceHandler& handler, const ::PlayerPrefabHolder& prefabs) {
  // The reward actions call this before they touch a label or a counter, so a level outside the
  // list throws with nothing changed.
  return prefabs.List().AtLevel(handler.Primary().Amount())->WinRewardAmount();
}

// trunc(factor * reward) in single precision, as the label shows it; within the 32-bit
// range for any reward.
std::int32_t Scaled(float factor, std::int32_t reward) {
  // Truncation drops the fraction towards zero: a factor of 2.5 on a reward of 7 gives 17.5, shown
  // as 17.
  const float product = std::trunc(factor * static_cast<float>(reward));
  // 2147483648 is 2 to the 31st, which a float holds exactly, while the largest 32-bit integer is
  // not a float value. Testing against the power of two keeps the cast below in range.
  if (product >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (product <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(product);
}

float NeedleAngle(const Vorn::Engine::Transform& needle) {
  return Detail::NormalizedAngle(needle.EulerAngles().z);
}

}  // namespace

float Detail::NormalizedAngle(float degrees) {
  // A needle angle that is NaN or infinite counts as 0, which DialFactor maps to the plain factor
  // 1.
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line,
  // while 725 becomes 5.
  float z = std::fmod(degrees, 360.0f);
  if (z < 0) z += 360.0f;
  // fmod of a value just below 0 can round back up to 360.
  return z >= 360.0f ? 0.0f : z;
}

float Detail::DialFactor(float degrees) {
  const float z = NormalizedAngle(degrees);
  // The tests run from the highest angle down, so each one needs only its lower bound. A boundary
  // angle belongs to the band below it: 300 gives 1.5, 245 gives 2 and 205 gives 2.5, while 180 is
  // still inside the dial.
  if (z > 300.0f || z < 180.0f) return 1.0f;
  if (z > 245.0f) return 1.5f;
  if (z > 205.0f) return 2.0f;
  return 2.5f;
}

// --- rewards

bool CalculateWinReward::Action() {
  // Only reads the level and the reward, so the label can be rewritten any number of times without
  // affecting the coins.
  const std::int32_t reward = WinReward(*_quantitativeResource, *_playerPrefabHolder);
  _textHolder->Text().SetText("No, thanks (<sprite=0>" + ShortValueConverter::Convert(reward) + ")");
  return true;
}

void CalculateWinReward::Reflect(Base::NodeBuilder<CalculateWinReward>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("_quantitativeResource", &CalculateWinReward::_quantitativeResource).Private();
  t.Field("_textHolder", &CalculateWinReward::_textHolder).Private();
  t.Field("_playerPrefabHolder", &CalculateWinReward::_playerPrefabHolder).Private();
}

bool ApplyWinReward::Action() {
  const std::int32_t reward = WinReward(*_quantitativeResource, *_playerPrefabHolder);
  // Each run pays again; nothing here remembers that the reward was already given.
  _quantitativeResource->Secondary().AddAmount(reward);
  return true;
}

void ApplyWinReward::Reflect(Base::NodeBuilder<ApplyWinReward>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("_quantitativeResource", &ApplyWinReward::_quantitativeResource).Private();
  t.Field("_playerPrefabHolder", &ApplyWinReward::_playerPrefabHolder).Private();
}

bool ApplyWinRewardMultiplied::Action() {
  const std::int32_t reward = WinReward(*_quantitativeResource, *_playerPrefabHolder);
  const float factor = Detail::DialFactor(NeedleAngle(_sceneObjectHolder->Target().GetTransform()));
  // The plain reward is paid separately, so only factor - 1 is applied here. With R = 7 and a
  // factor of 2.5 the extra is trunc(10.5) = 10, and 7 + 10 = 17 matches the claim label's
  // trunc(17.5). Outside the dial's bands the factor is 1, the extra is 0 and the counter is not
  // touched.
  const std::int32_t extra = Scaled(factor - 1.0f, reward);
  if (extra != 0) _quantitativeResource->Secondary().AddAmount(extra);
  return true;
}

void ApplyWinRewardMultiplied::Reflect(Base::NodeBuilder<ApplyWinRewardMultiplied>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("_quantitativeResource", &ApplyWinRewardMultiplied::_quantitativeResource).Private();
  t.Field("_sceneObjectHolder", &ApplyWinRewardMultiplied::_sceneObjectHolder).Private();
  t.Field("_playerPrefabHolder", &ApplyWinRewardMultiplied::_playerPrefabHolder).Private();
}

bool UpdateClaimRewardValue::Action() {
  const std::int32_t reward = WinReward(*_quantitativeResource, *_playerPrefabHolder);
  // The needle here is the injected transform, while ApplyWinRewardMultiplied reads the one its
  // SceneObjectHolder targets. Both must be the same needle, at rest by the time of payment, for
  // the label to show what is paid.
  const float factor = Detail::DialFactor(NeedleAngle(*_transform));
  _textHolder->Text().SetText(ShortValueConverter::Convert(Scaled(factor, reward)));
  return true;
}

void UpdateClaimRewardValue::Reflect(Base::NodeBuilder<UpdateClaimRewardValue>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("_quantitativeResource", &UpdateClaimRewardValue::_quantitativeResource).Private();
  t.Field("_textHolder", &UpdateClaimRewardValue::_textHolder).Private();
  t.Field("_playerPrefabHolder", &UpdateClaimRewardValue::_playerPrefabHolder).Private();
  t.Field("_transform", &UpdateClaimRewardValue::_transform).Private();
}

// --- the level's record and time

bool FillAnalyticsData::Action() {
  namespace ORM = Vorn::Core::Packages::ScriptableORM;
  const std::int32_t level = _quantitativeResource->Primary().Amount();
  // Looked up before the record or the store is written, so a level without an environment throws
  // and leaves both unchanged.
  const auto environment = _environment->Environment().AtLevel(level);
  auto& record = *_levelAnalyticsData;
  const Vorn::Engine::SceneObject* world = environment->EnvPrefab().Get();
  record.levelName = world ? world->Name() : std::string();
  auto& store = ORM::CurrentPreferenceStore();
  const std::int32_t lastLevel = store.GetInt(LastBrumoKey, 0);
  const std::int32_t stored = store.GetInt(LevelIdxKey, 0);
  // Only a level above the stored highest raises the number. With LastBrumo 3 and LevelIdx 5,
  // playing level 4 records 6 and stores 4 and 6; playing level 4 again, or level 2, records 6
  // once more.
  const bool newHighest = lastLevel < level;
  // At the largest 32-bit value the count stays put instead of overflowing.
  const std::int32_t number = newHighest && stored < std::numeric_limits<std::int32_t>::max() ? stored + 1 : stored;
  record.levelNumber = number;
  // The maximum keeps a replay of a lower level from lowering the record, which would make the
  // next known level count as new.
  store.SetInt(LastBrumoKey, std::max(level, lastLevel));
  store.SetInt(LevelIdxKey, number);
  if (timeFromModel) {
    // Reads the time held in the level state, so FillLevelStateTime has to run earlier for it to
    // be current. Without timeFromModel the record keeps the levelTime it had.
    const float seconds = _levelStateHandler->State().LevelTime();
    // 2147483520 is the largest float below 2 to the 31st, so the capped value still fits the
    // cast. Negative, NaN and infinite times are recorded as 0, and fractions of a second are
    // dropped.
    record.levelTime =
        std::isfinite(seconds) && seconds > 0 ? static_cast<std::int32_t>(std::min(seconds, 2147483520.0f)) : 0;
  }
  return true;
}

void FillAnalyticsData::Reflect(Base::NodeBuilder<FillAnalyticsData>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("_levelAnalyticsData", &FillAnalyticsData::_levelAnalyticsData).Private();
  t.Field("_quantitativeResource", &FillAnalyticsData::_quantitativeResource).Private();
  t.Field("_environment", &FillAnalyticsData::_environment).Private();
  t.Field("_levelStateHandler", &FillAnalyticsData::_levelStateHandler).Private();
  t.Parameter("timeFromModel", &FillAnalyticsData::timeFromModel);
}

bool FillLevelStateTime::Action() {
  _levelStateHandler->UpdateLevelTime();
  return true;
}

void FillLevelStateTime::Reflect(Base::NodeBuilder<FillLevelStateTime>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("_levelStateHandler", &FillLevelStateTime::_levelStateHandler).Private();
}

// --- the joystick's release

bool StopCheck::Action() {
  // Compared with squared lengths, so the axis counts as steering from a length of about 0.032.
  constexpr float threshold = 0.001f;
  const Vorn::Engine::Vec2 axis = _kinematicMovable->ReadAxis();
  const bool wasSteering = glm::dot(_prevSpeed, _prevSpeed) >= threshold;
  const bool steering = glm::dot(axis, axis) >= threshold;
  // While the stick stays held, _prevSpeed keeps the axis from the start of the push; that is
  // enough, as only its side of the threshold matters. For axis lengths 0, 0.5, 0.8, 0 it holds
  // 0.5 through the third run, and onStop fires on the fourth.
  if (wasSteering && steering) return true;
  if (wasSteering) onStop.Invoke();
  _prevSpeed = axis;
  return true;
}

void StopCheck::Reflect(Base::NodeBuilder<StopCheck>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("_kinematicMovable", &StopCheck::_kinematicMovable).Private();
  t.Output<&StopCheck::onStop>("onStop");
  t.Field("_prevSpeed", &StopCheck::_prevSpeed).Private();
}

// --- the advert status

bool CheckAdsStatus::Action() {
  const auto& asset = adsStatus->Asset();
  // The placement is compared first, because the watched flag belongs to the recorded placement
  // and says nothing about another one.
  if (asset.Placement() != placement) {
    AnotherPlacement.Invoke();
    return false;
  }
  if (asset.Watched()) {
    Watched.Invoke();
    return false;
  }
  return true;
}

void CheckAdsStatus::Reflect(Base::NodeBuilder<CheckAdsStatus>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("adsStatus", &CheckAdsStatus::adsStatus).Private();
  t.Parameter("placement", &CheckAdsStatus::placement);
  t.Output<&CheckAdsStatus::Watched>("Watched");
  t.Output<&CheckAdsStatus::AnotherPlacement>("AnotherPlacement");
}

bool SetAdsStatus::Action() {
  auto& asset = adsStatus->Asset();
  // All three values are overwritten together, so the flags never stay behind from an earlier
  // placement. Recording a placement with watched false lets a CheckAdsStatus for that placement
  // on the same asset go on.
  asset.SetWatched(watched);
  asset.SetClicked(clicked);
  asset.SetPlacement(placement);
  return true;
}

void SetAdsStatus::Reflect(Base::NodeBuilder<SetAdsStatus>& t) {
  t.Base<Base::CoreAction>().Group(Group);
  t.Field("adsStatus", &SetAdsStatus::adsStatus).Private();
  t.Parameter("placement", &SetAdsStatus::placement);
  t.Parameter("watched", &SetAdsStatus::watched);
  t.Parameter("clicked", &SetAdsStatus::clicked);
}

}  // namespace Game::Brumo::Actions
