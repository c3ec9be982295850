#pragma once
// The words the advert and analytics code share with the game's ad-status record: event
// names, parameter keys and their values. A value is stored as its number and sent to the
// analytics service as its name, character for character, so neither may change.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Vorn::KelvoAnalytics::Types {

// clang-format off
enum class EventNames : std::int32_t {
  level_start = 0, level_finish = 1, payment_succeed = 2, rate_us = 3, tutorial = 4, technical = 5, level_up = 6,
  errors = 7, skin_unlock = 8, video_ads_available = 9, video_ads_started = 10, video_ads_watch = 11,
};
enum class LevelParams : std::int32_t {
  level_number = 0, level_name = 1, level_count = 2, level_diff = 3, level_loop = 4, level_random = 5,
  level_type = 6, result = 7, time = 8, progress = 9, continues = 10,
};
enum class LevelDifficult : std::int32_t { easy = 0, normal = 1, hard = 2 };
enum class LevelType : std::int32_t { normal = 0, bonus = 1, boss = 2 };
enum class LevelResult : std::int32_t { win = 0, lose = 1, leave = 2, game_closed = 3 };
enum class AdParams : std::int32_t { ad_type = 0, placement = 1, result = 2, connection = 3 };
enum class AdType : std::int32_t { interstitial = 0, rewarded = 1, banner = 2 };
enum class AdResult : std::int32_t {
  success = 0, not_available = 1, failed_to_display = 2, start = 3, watched = 4, clicked = 5, canceled = 6,
};
enum class AdPlacement : std::int32_t {
  ad_on_replay = 0, get_health = 1, get_shop_entry = 2, continue_play = 3, additional_reward_on_lose = 4,
  additional_reward_on_win = 5, special_offer = 6, unlock_character = 7, unlock_level = 8,
  get_character_speed_ability = 9, finish_level = 10, merge_scene = 11, merge_claim_bonus_gold = 12,
  leave_level = 13, merge_banner = 14, evolution_banner = 15, get_bonus_egg = 16, get_more_bonus_eggs = 17,
};
// Declared for banners; no report sends it.
enum class BannerPlacement : std::int32_t { top = 0, bottom = 1 };
enum class SkinParams : std::int32_t { skin_type = 0, skin_name = 1, skin_rarity = 2, unlock_type = 3 };
// Declared; the skin event does not send it.
enum class SkinType : std::int32_t { hero = 0, weapon = 1, armor = 2, level = 3 };
enum class SkinRarity : std::int32_t { common = 0, uncommon = 1, gold = 2, platinum = 3, epic = 4 };
enum class SkinUnlockType : std::int32_t {
  random_ads = 0, specific_ads = 1, random_currency = 2, specific_currency = 3, random_achievement = 4,
  specific_achievement = 5,
};
enum class TutorialParams : std::int32_t { step_name = 0 };

// The wire names of each enumeration, indexed by number: every enumeration here numbers its
// values 0, 1, 2, ... in declaration order.
template <class E>
struct WireNames;

template <> struct WireNames<EventNames> {
  static constexpr std::array<std::string_view, 12> names{
      "level_start", "level_finish", "payment_succeed", "rate_us", "tutorial", "technical", "level_up", "errors",
      "skin_unlock", "video_ads_available", "video_ads_started", "video_ads_watch"};
};
template <> struct WireNames<LevelParams> {
  static constexpr std::array<std::string_view, 11> names{
      "level_number", "level_name", "level_count", "level_diff", "level_loop", "level_random", "level_type",
      "result", "time", "progress", "continues"};
};
template <> struct WireNames<LevelDifficult> {
  static constexpr std::array<std::string_view, 3> names{"easy", "normal", "hard"};
};
template <> struct WireNames<LevelType> {
  static constexpr std::array<std::string_view, 3> names{"normal", "bonus", "boss"};
};
template <> struct WireNames<LevelResult> {
  static constexpr std::array<std::string_view, 4> names{"win", "lose", "leave", "game_closed"};
};
template <> struct WireNames<AdParams> {
  static constexpr std::array<std::string_view, 4> names{"ad_type", "placement", "result", "connection"};
};
template <> struct WireNames<AdType> {
  static constexpr std::array<std::string_view, 3> names{"interstitial", "rewarded", "banner"};
};
template <> struct WireNames<AdResult> {
  static constexpr std::array<std::string_view, 7> names{
      "success", "not_available", "failed_to_display", "start", "watched", "clicked", "canceled"};
};
template <> struct WireNames<AdPlacement> {
  static constexpr std::array<std::string_view, 18> names{
      "ad_on_replay", "get_health", "get_shop_entry", "continue_play", "additional_reward_on_lose",
      "additional_reward_on_win", "special_offer", "unlock_character", "unlock_level",
      "get_character_speed_ability", "finish_level", "merge_scene", "merge_claim_bonus_gold", "leave_level",
      "merge_banner", "evolution_banner", "get_bonus_egg", "get_more_bonus_eggs"};
};
template <> struct WireNames<BannerPlacement> {
  static constexpr std::array<std::string_view, 2> names{"top", "bottom"};
};
template <> struct WireNames<SkinParams> {
  static constexpr std::array<std::string_view, 4> names{"skin_type", "skin_name", "skin_rarity", "unlock_type"};
};
template <> struct WireNames<SkinType> {
  static constexpr std::array<std::string_view, 4> names{"hero", "weapon", "armor", "level"};
};
template <> struct WireNames<SkinRarity> {
  static constexpr std::array<std::string_view, 5> names{"common", "uncommon", "gold", "platinum", "epic"};
};
template <> struct WireNames<SkinUnlockType> {
  static constexpr std::array<std::string_view, 6> names{
      "random_ads", "specific_ads", "random_currency", "specific_currency", "random_achievement",
      "specific_achievement"};
};
template <> struct WireNames<TutorialParams> {
  static constexpr std::array<std::string_view, 1> names{"step_name"};
};
// clang-format on

template <class E>
concept Vocabulary = std::is_enum_v<E> && requires {
  WireNames<E>::names;
};

// The name a value travels under; none for a number outside its enumeration (a stored
// number from a newer build, or a corrupted one), which callers must not send.
template <Vocabulary E>
constexpr std::optional<std::string_view> NameOf(E value) {
  const auto number = static_cast<std::int64_t>(value);
  const auto& names = WireNames<E>::names;
  if (number < 0 || number >= static_cast<std::int64_t>(names.size())) return std::nullopt;
  return names[static_cast<std::size_t>(number)];
}

// Whether a value is one the enumeration declares.
template <Vocabulary E>
constexpr bool IsDeclared(E value) {
  return NameOf(value).has_value();
}

// The value with that stored number, or none when the enumeration declares no such number.
template <Vocabulary E>
constexpr std::optional<E> FromNumber(std::int64_t number) {
  if (number < 0 || number >= static_cast<std::int64_t>(WireNames<E>::names.size())) return std::nullopt;
  return static_cast<E>(number);
}

// The value with that wire name (exact, case-sensitive), or none.
template <Vocabulary E>
constexpr std::optional<E> FromName(std::string_view name) {
  const auto& names = WireNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace Vorn::KelvoAnalytics::Types
