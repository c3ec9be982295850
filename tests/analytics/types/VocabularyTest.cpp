// The advert and analytics vocabulary: every value's number and wire name, their round
// trips, and numbers or names the enumerations do not declare.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/types/Vocabulary.h"

namespace Vorn::Testing::Analytics {
namespace {

using namespace KelvoAnalytics::Types;

// One enumerator with its type erased: what the library reports beside what the table expects, so
// one loop can check values of different enumerations.
struct Entry {
  std::string enumeration;
  std::int64_t number;    // the number the enumerator holds
  std::int64_t expected;  // the number the stored forms rely on
  std::string name;       // the name the enumerator is declared with
  // Empty when NameOf knows no name for the value.
  std::optional<std::string_view> wire;
  bool roundTrips;       // FromNumber and FromName give the value back
  // Repeated in each entry of an enumeration, because the type is no longer known once the entry
  // is made.
  std::size_t declared;  // how many values the enumeration declares
};

// Runs the lookups while the enumeration is still a template argument and keeps plain results. An
// empty answer from FromNumber or FromName compares unequal to the value, so a failed lookup makes
// roundTrips false.
template <Vocabulary E>
Entry Make(const char* enumeration, E value, std::int64_t expected, const char* name) {
  const auto number = static_cast<std::int64_t>(value);
  const auto wire = NameOf(value);
  // wire is tested before it is dereferenced, so a nameless value gives false instead of reading
  // an empty optional.
  const bool roundTrips = FromNumber<E>(number) == value && wire && FromName<E>(*wire) == value;
  return {enumeration, number, expected, name, wire, roundTrips, WireNames<E>::names.size()};
}

// V(AdType, banner, 2) becomes Make("AdType", AdType::banner, 2, "banner"), so the expected name
// follows the enumerator's spelling. The number is written by hand, since one taken from the
// enumerator would only be compared with itself.
#define V(E, value, number) Make(#E, E::value, number, #value)

// Built on the first call and shared by the tests. Names and numbers may recur across
// enumerations, as result does in LevelParams and AdParams; an entry is identified by its
// enumeration and number together.
const std::vector<Entry>& Table() {
  static const std::vector<Entry> table{
      V(EventNames, level_start, 0),
      V(EventNames, level_finish, 1),
      V(EventNames, payment_succeed, 2),
      V(EventNames, rate_us, 3),
      V(EventNames, tutorial, 4),
      V(EventNames, technical, 5),
      V(EventNames, level_up, 6),
      V(EventNames, errors, 7),
      V(EventNames, skin_unlock, 8),
      V(EventNames, video_ads_available, 9),
      V(EventNames, video_ads_started, 10),
      V(EventNames, video_ads_watch, 11),
      V(LevelParams, level_number, 0),
      V(LevelParams, level_name, 1),
      V(LevelParams, level_count, 2),
      V(LevelParams, level_diff, 3),
      V(LevelParams, level_loop, 4),
      V(LevelParams, level_random, 5),
      V(LevelParams, level_type, 6),
      V(LevelParams, result, 7),
      V(LevelParams, time, 8),
      V(LevelParams, progress, 9),
      V(LevelParams, continues, 10),
      V(LevelDifficult, easy, 0),
      V(LevelDifficult, normal, 1),
      V(LevelDifficult, hard, 2),
      V(LevelType, normal, 0),
      V(LevelType, bonus, 1),
      V(LevelType, boss, 2),
      V(LevelResult, win, 0),
      V(LevelResult, lose, 1),
      V(LevelResult, leave, 2),
      V(LevelResult, game_closed, 3),
      V(AdParams, ad_type, 0),
      V(AdParams, placement, 1),
      V(AdParams, result, 2),
      V(AdParams, connection, 3),
      V(AdType, interstitial, 0),
      V(AdType, rewarded, 1),
      V(AdType, banner, 2),
      V(AdResult, success, 0),
      V(AdResult, not_available, 1),
      V(AdResult, failed_to_display, 2),
      V(AdResult, start, 3),
      V(AdResult, watched, 4),
      V(AdResult, clicked, 5),
      V(AdResult, canceled, 6),
      V(AdPlacement, ad_on_replay, 0),
      V(AdPlacement, get_health, 1),
      V(AdPlacement, get_shop_entry, 2),
      V(AdPlacement, continue_play, 3),
      V(AdPlacement, additional_reward_on_lose, 4),
      V(AdPlacement, additional_reward_on_win, 5),
      V(AdPlacement, special_offer, 6),
      V(AdPlacement, unlock_character, 7),
      V(AdPlacement, unlock_level, 8),
      V(AdPlacement, get_character_speed_ability, 9),
      V(AdPlacement, finish_level, 10),
      V(AdPlacement, merge_scene, 11),
      V(AdPlacement, merge_claim_bonus_gold, 12),
      V(AdPlacement, leave_level, 13),
      V(AdPlacement, merge_banner, 14),
      V(AdPlacement, evolution_banner, 15),
      V(AdPlacement, get_bonus_egg, 16),
      V(AdPlacement, get_more_bonus_eggs, 17),
      V(BannerPlacement, top, 0),
      V(BannerPlacement, bottom, 1),
      V(SkinParams, skin_type, 0),
      V(SkinParams, skin_name, 1),
      V(SkinParams, skin_rarity, 2),
      V(SkinParams, unlock_type, 3),
      V(SkinType, hero, 0),
      V(SkinType, weapon, 1),
      V(SkinType, armor, 2),
      V(SkinType, level, 3),
      V(SkinRarity, common, 0),
      V(SkinRarity, uncommon, 1),
      V(SkinRarity, gold, 2),
      V(SkinRarity, platinum, 3),
      V(SkinRarity, epic, 4),
      V(SkinUnlockType, random_ads, 0),
      V(SkinUnlockType, specific_ads, 1),
      V(SkinUnlockType, random_currency, 2),
      V(SkinUnlockType, specific_currency, 3),
      V(SkinUnlockType, random_achievement, 4),
      V(SkinUnlockType, specific_achievement, 5),
      V(TutorialParams, step_name, 0),
  };
  return table;
}

#undef V

// Pins the numbers: an enumerator inserted in the middle of an enumeration would shift those after
// it, and each shifted one fails here.
TEST(Vocabulary, EveryValueHasItsStoredNumberAndTravelsUnderItsDeclaredName) {
  for (const Entry& e : Table()) {
    SCOPED_TRACE(e.enumeration + "::" + e.name);
    EXPECT_EQ(e.number, e.expected);
    // Ends the test when there is no name, because the next line dereferences it.
    ASSERT_TRUE(e.wire.has_value());
    EXPECT_EQ(*e.wire, e.name);
    EXPECT_TRUE(e.roundTrips);
  }
}

// Guards the table itself, as the test above sees only what is listed. A value that WireNames has
// and the table lacks leaves fewer numbers in the set than the declared count.
TEST(Vocabulary, TheTableAboveListsEveryDeclaredValueOnce) {
  std::map<std::string, std::set<std::int64_t>> seen;
  std::map<std::string, std::size_t> declared;
  for (const Entry& e : Table()) {
    // insert reports false for a number already in the set, so an entry listed twice fails here.
    EXPECT_TRUE(seen[e.enumeration].insert(e.number).second) << e.enumeration << " " << e.number;
    declared[e.enumeration] = e.declared;
  }
  // An enumeration left out altogether would have no entry to compare, so their number is fixed by
  // hand.
  EXPECT_EQ(seen.size(), 15u);
  for (const auto& [enumeration, numbers] : seen) EXPECT_EQ(numbers.size(), declared[enumeration]) << enumeration;
}

TEST(Vocabulary, NumbersOutsideAnEnumerationHaveNoNameAndReadBackAsNothing) {
  // AdPlacement runs from 0 to 17, so 18 and -1 lie just beyond its two ends.
  EXPECT_EQ(NameOf(static_cast<AdPlacement>(18)), std::nullopt);
  EXPECT_EQ(NameOf(static_cast<AdPlacement>(-1)), std::nullopt);
  // LevelResult ends at game_closed, which is 3.
  EXPECT_FALSE(IsDeclared(static_cast<LevelResult>(4)));
  EXPECT_TRUE(IsDeclared(LevelResult::game_closed));
  EXPECT_EQ(FromNumber<AdPlacement>(18), std::nullopt);
  EXPECT_EQ(FromNumber<AdPlacement>(-1), std::nullopt);
  // The low 32 bits of this number are all zero: narrowed before the range check, it would become
  // 0 and pass for ad_on_replay.
  EXPECT_EQ(FromNumber<AdPlacement>(std::int64_t{1} << 32), std::nullopt);
  EXPECT_EQ(FromNumber<AdPlacement>(5), AdPlacement::additional_reward_on_win);
}

TEST(Vocabulary, NamesAreMatchedExactly) {
  EXPECT_EQ(FromName<AdPlacement>("additional_reward_on_win"), AdPlacement::additional_reward_on_win);
  // Letter case and a trailing space both count, and "5" is refused although 5 is the number of
  // the right value.
  for (std::string_view wrong : {"Additional_reward_on_win", "additional_reward_on_win ", "", "5"}) {
    EXPECT_EQ(FromName<AdPlacement>(wrong), std::nullopt) << "'" << wrong << "'";
  }
  // The same word names different numbers in different enumerations.
  EXPECT_EQ(FromName<LevelType>("normal"), LevelType::normal);
  EXPECT_EQ(FromName<LevelDifficult>("normal"), LevelDifficult::normal);
  // normal is 0 in LevelType and 1 in LevelDifficult, so a name means a number only together with
  // its enumeration.
  EXPECT_NE(static_cast<int>(LevelType::normal), static_cast<int>(LevelDifficult::normal));
}

// Fixes the underlying type as a signed four-byte integer at compile time.
static_assert(sizeof(AdPlacement) == 4 && std::is_signed_v<std::underlying_type_t<AdPlacement>>);
// NameOf has to work in a constant expression too, here for the last value of the longest
// enumeration.
static_assert(NameOf(AdPlacement::get_more_bonus_eggs) == std::string_view("get_more_bonus_eggs"));

}  // namespace
}  // namespace Vorn::Testing::Analytics
