#pragma once
// The level end: the coin reward of the creature level, offered plain ("No, thanks") or
// multiplied by where the reward dial's needle stands, the level's analytics record, the
// level time, the release of the joystick, and the record of the last advert's outcome.
//
// In every reward action the handler's primary counter is the maximal item level a (entry
// a - 1 of the creature list holds the reward R) and its secondary counter the coins. A level
// of 0 or past the lists throws std::out_of_range naming the list, and the chain stops with
// nothing paid.

#include <cstdint>

#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "analytics/types/Vocabulary.h"
#include "core/base/CoreAction.h"
#include "core/base/Ports.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Transform.h"
#include "game/brumo/components/AdsStatusHolder.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/levels/components/LevelStateHandler.h"
#include "modules/merge/examples/components/SceneObjectHolder.h"
#include "modules/merge/examples/components/TextHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Game::Brumo::Actions {

namespace Detail {
// The dial's total factor for a needle at `degrees` about z (any angle; taken into [0, 360)):
// 2.5 from 180 to 205, 2 above 205 to 245, 1.5 above 245 to 300, else 1.
float DialFactor(float degrees);
// `degrees` in [0, 360).
float NormalizedAngle(float degrees);
}  // namespace Detail

using QuantitativeResourceHandler = Vorn::QuantitativeResource::Components::QuantitativeResourceHandler;
using TextHolder = Vorn::DragMergeMatch::Examples::Components::TextHolder;
using SceneObjectHolder = Vorn::DragMergeMatch::Examples::Components::SceneObjectHolder;

// Writes the decline label: "No, thanks (<sprite=0>R)" with R in short form. Goes on.
class CalculateWinReward final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<TextHolder> _textHolder;
  Vorn::Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<CalculateWinReward>& t);

 protected:
  bool Action() override;
};

// Adds R to the coins. Goes on.
class ApplyWinReward final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<ApplyWinReward>& t);

 protected:
  bool Action() override;
};

// Adds the dial's extra, trunc((F - 1) R), for the needle the SceneObjectHolder names; after
// ApplyWinReward the player has F R in all. Goes on.
class ApplyWinRewardMultiplied final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<SceneObjectHolder> _sceneObjectHolder;
  Vorn::Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<ApplyWinRewardMultiplied>& t);

 protected:
  bool Action() override;
};

// Writes the claim label: trunc(F R) in short form for the needle on the entity's own
// object. Run while the needle moves. Goes on.
class UpdateClaimRewardValue final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<TextHolder> _textHolder;
  Vorn::Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;
  Vorn::Core::Base::Injected<Vorn::Engine::Transform> _transform;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<UpdateClaimRewardValue>& t);

 protected:
  bool Action() override;
};

// Fills the level's analytics record: the environment's name, and a level number that
// counts how often a new highest level was played ("LastBrumo", "LevelIdx" in the store);
// with timeFromModel also the level state's time. Goes on.
class FillAnalyticsData final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::KelvoAnalytics::Components::LevelAnalyticsData> _levelAnalyticsData;
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<Components::EnvironmentScriptableListHolder> _environment;
  Vorn::Core::Base::Injected<Vorn::LevelLogic::Components::LevelStateHandler> _levelStateHandler;

 public:
  static constexpr const char* LastBrumoKey = "LastBrumo";
  static constexpr const char* LevelIdxKey = "LevelIdx";

  bool timeFromModel = false;

  static void Reflect(Vorn::Core::Base::NodeBuilder<FillAnalyticsData>& t);

 protected:
  bool Action() override;
};

// Stores the time since the level started into the level state. Goes on.
class FillLevelStateTime final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::LevelLogic::Components::LevelStateHandler> _levelStateHandler;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<FillLevelStateTime>& t);

 protected:
  bool Action() override;
};

// Run every frame: fires onStop once each time the player lets go of the joystick (the axis
// drops below a squared length of 0.001 after being above it). Goes on.
class StopCheck final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::JoysticToRigidbody::Components::KinematicMovable> _kinematicMovable;

 public:
  Vorn::Core::Base::OutputCorePort onStop;

  static void Reflect(Vorn::Core::Base::NodeBuilder<StopCheck>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Engine::Vec2 _prevSpeed{0, 0};
};

// Gates an advert offer on the recorded status: another placement recorded fires
// AnotherPlacement, a watched advert of this placement fires Watched; both stop the chain.
// Otherwise the chain goes on.
class CheckAdsStatus final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Components::AdsStatusHolder> adsStatus;

 public:
  Vorn::KelvoAnalytics::Types::AdPlacement placement = Vorn::KelvoAnalytics::Types::AdPlacement::ad_on_replay;
  Vorn::Core::Base::OutputCorePort Watched;
  Vorn::Core::Base::OutputCorePort AnotherPlacement;

  static void Reflect(Vorn::Core::Base::NodeBuilder<CheckAdsStatus>& t);

 protected:
  bool Action() override;
};

// Records the outcome of an advert in the ad-status asset. Goes on.
class SetAdsStatus final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Components::AdsStatusHolder> adsStatus;

 public:
  Vorn::KelvoAnalytics::Types::AdPlacement placement = Vorn::KelvoAnalytics::Types::AdPlacement::ad_on_replay;
  bool watched = false;
  bool clicked = false;

  static void Reflect(Vorn::Core::Base::NodeBuilder<SetAdsStatus>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
