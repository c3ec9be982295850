/*
 * Holds what a board stores as plain values and checks that play changed them by the game's rules.
 * A BoardState comes from the running application, a store on disk or JSON; BoardRules reads
 * starting values, prices and productions from the content and lays stored records over the
 * starting values. Its Ledger compares each state with the one before and returns a text of the
 * broken rules, empty when there are none. It keeps a running count of hatched eggs, so it needs
 * the states in order, with at most one purchase, merge or hatching between two.
 */
#include "BoardState.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Application.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "game/brumo/models/PremialEggScriptableModel.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::Testing::Board {

namespace {

using Json = nlohmann::json;

// A missing file throws with the asset's name, and malformed text makes the parse throw. The asset
// "Coins" is read from content/data/Coins.asset.json.
Json ReadAsset(const std::filesystem::path& content, const std::string& name) {
  std::ifstream in(content / "data" / (name + ".asset.json"));
  if (!in) throw std::runtime_error("no data asset " + name + " in " + content.string());
  return Json::parse(in)["fields"]["data"];
}

std::string Join(const std::vector<std::int32_t>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out;
}

// An int32 member of a stored record, or a problem.
bool ReadInt(const Json& record, const char* member, std::int32_t& out, const std::string& key, std::string& problem) {
  // The range is checked before the conversion, which would otherwise narrow silently: 3000000000
  // is refused, not wrapped. A record that is not an object has no member to find and is refused
  // too. On failure `out` keeps its value.
  const auto it = record.find(member);
  if (it == record.end() || !it->is_number_integer() || *it < std::numeric_limits<std::int32_t>::min() ||
      *it > std::numeric_limits<std::int32_t>::max()) {
    problem = key + ": no 32-bit integer '" + member + "' in " + record.dump();
    return false;
  }
  out = it->get<std::int32_t>();
  return true;
}

}  // namespace

// Leaves `now` out, so that states taken at different times still match when their stored values
// do.
bool BoardState::SameStored(const BoardState& other) const {
  return coins == other.coins && maxLevel == other.maxLevel && shopLevel == other.shopLevel &&
         lastPayout == other.lastPayout && availableEggs == other.availableEggs && layout == other.layout &&
         eggs == other.eggs;
}

std::string BoardState::Describe() const {
  return "coins " + std::to_string(coins) + ", highest level " + std::to_string(maxLevel) + ", shop level " +
         std::to_string(shopLevel) + ", last payout " + std::to_string(lastPayout) + ", eggs to give " +
         std::to_string(availableEggs) + ", layout [" + Join(layout) + "], eggs [" + Join(eggs) + "] at " +
         std::to_string(now);
}

Json BoardState::ToJson() const {
  return {{"coins", coins},
          {"maxLevel", maxLevel},
          {"shopLevel", shopLevel},
          {"lastPayout", lastPayout},
          {"available", availableEggs},
          {"layout", layout},
          {"eggs", eggs},
          {"now", now}};
}

// The keys must match those of ToJson, with availableEggs under "available". A missing key throws.
BoardState BoardState::FromJson(const Json& json) {
  BoardState s;
  s.coins = json.at("coins");
  s.maxLevel = json.at("maxLevel");
  s.shopLevel = json.at("shopLevel");
  s.lastPayout = json.at("lastPayout");
  s.availableEggs = json.at("available");
  s.layout = json.at("layout").get<std::vector<std::int32_t>>();
  s.eggs = json.at("eggs").get<std::vector<std::int32_t>>();
  s.now = json.at("now");
  return s;
}

BoardState BoardState::Of(const Engine::Application& app) {
  auto& assets = *app.GetSystem<Engine::AssetDatabase>();
  const auto counter = [&](const char* name) {
    return assets.Get<QuantitativeResource::Models::QuantitativeResourceScriptableModel>(name)->Amount();
  };
  BoardState s;
  s.coins = counter("Coins");
  s.maxLevel = counter("MaxItemLevel");
  s.shopLevel = counter("ShopLevel");
  s.lastPayout = counter("LastPayout");
  const auto& eggs = *assets.Get<Game::Brumo::Models::PremialEggScriptableModel>("PremialEgg");
  s.availableEggs = eggs.Data()->avaliableEggs;
  s.eggs = eggs.eggList();
  const auto& layout = *assets.Get<DragMergeMatch::Models::DragMergeMapItemScriptableList>("BoardLayout");
  for (std::int32_t i = 0; i < layout.Count(); ++i) s.layout.push_back(layout.GetItem(i));
  s.now = std::chrono::duration_cast<std::chrono::seconds>(app.GetTime().Now().time_since_epoch()).count();
  return s;
}

BoardRules::BoardRules(const std::filesystem::path& content) {
  defaults.coins = ReadAsset(content, "Coins")["amount"];
  defaults.maxLevel = ReadAsset(content, "MaxItemLevel")["amount"];
  defaults.shopLevel = ReadAsset(content, "ShopLevel")["amount"];
  defaults.lastPayout = ReadAsset(content, "LastPayout")["amount"];
  const Json eggs = ReadAsset(content, "PremialEgg");
  defaults.availableEggs = eggs["avaliableEggs"];
  defaults.eggs = eggs["eggsOnMap"].get<std::vector<std::int32_t>>();
  for (const auto& entry : ReadAsset(content, "BoardLayout")) defaults.layout.push_back(entry["_itemIdx"]);
  // Filled together, so one level index finds both the price and the production.
  for (const auto& entry : ReadAsset(content, "ItemCatalogue")) {
    prices.push_back(entry["_price"]);
    productions.push_back(entry["_production"]);
  }
}

std::optional<BoardState> BoardRules::ReadStore(const std::filesystem::path& dataDir, std::string& problem) const {
  auto store = Engine::SqlitePreferenceStore::OpenInDirectory(dataDir);
  BoardState s = defaults;
  // Has three outcomes: nullopt with `problem` set for text that is not a JSON object, a null
  // value for empty text, and otherwise the record. The code below leaves the defaults in place on
  // null, so empty text reads as the starting value.
  const auto record = [&](const std::string& name) -> std::optional<Json> {
    const std::string key = "STORAGE_" + name;
    const std::string text = store->GetString(key);
    if (text.empty()) return Json();
    auto json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      problem = key + " does not read as a record: " + text;
      return std::nullopt;
    }
    return json;
  };
  const struct {
    const char* name;
    std::int32_t BoardState::*field;
  } counters[] = {{"Coins", &BoardState::coins},
                  {"MaxItemLevel", &BoardState::maxLevel},
                  {"ShopLevel", &BoardState::shopLevel},
                  {"LastPayout", &BoardState::lastPayout}};
  for (const auto& counter : counters) {
    auto json = record(counter.name);
    if (!json) return std::nullopt;
    if (!json->is_null() &&
        !ReadInt(*json, "amount", s.*counter.field, std::string("STORAGE_") + counter.name, problem))
      return std::nullopt;
  }
  auto eggs = record("PremialEgg");
  if (!eggs) return std::nullopt;
  if (!eggs->is_null()) {
    if (!ReadInt(*eggs, "avaliableEggs", s.availableEggs, "STORAGE_PremialEgg", problem)) return std::nullopt;
    const auto map = eggs->find("eggsOnMap");
    if (map == eggs->end() || !map->is_array()) {
      problem = "STORAGE_PremialEgg: no eggsOnMap in " + eggs->dump();
      return std::nullopt;
    }
    s.eggs = map->get<std::vector<std::int32_t>>();
  }
  auto layout = record("BoardLayout");
  if (!layout) return std::nullopt;
  if (!layout->is_null()) {
    const auto data = layout->find("Data");
    if (data == layout->end() || !data->is_array()) {
      problem = "STORAGE_BoardLayout: no Data in " + layout->dump();
      return std::nullopt;
    }
    // A stored layout replaces the default one whole; without the clear its entries would follow
    // the defaults.
    s.layout.clear();
    for (const auto& entry : *data) {
      std::int32_t idx = -1;
      if (!ReadInt(entry, "_itemIdx", idx, "STORAGE_BoardLayout", problem)) return std::nullopt;
      s.layout.push_back(idx);
    }
  }
  return s;
}

// Empty slots (-1) and indices beyond the catalogue add nothing. With productions {1, 3} the
// layout {0, 1, -1, 0} gives 1 + 3 + 1 = 5.
std::int64_t BoardRules::Rate(const std::vector<std::int32_t>& layout) const {
  std::int64_t rate = 0;
  for (auto idx : layout) {
    if (idx >= 0 && idx < static_cast<std::int32_t>(productions.size()))
      rate += productions[static_cast<std::size_t>(idx)];
  }
  return rate;
}

std::string BoardRules::Ledger::Advance(const BoardState& next) {
  // Copied before _last is overwritten. _last moves on even when a rule is broken, so the next
  // call compares with this state.
  const BoardState a = _last;
  _last = next;
  const BoardRules& rules = *_rules;
  std::ostringstream why;
  // The egg loop below indexes both states by the same i, so differing sizes end the check here.
  if (next.layout.size() != a.layout.size() || next.eggs.size() != a.eggs.size()) {
    return "the board changed its size: from " + a.Describe() + " to " + next.Describe();
  }

  // Creatures: the same ones (moved or not), one more, or two equal ones merged into one.
  std::map<std::int32_t, int> delta;
  // Counts the difference per level index, so moved creatures cancel out. Two creatures of index 2
  // merged into one of index 3 leave {2: -2, 3: +1}; a new one of index 0 leaves {0: +1}.
  for (auto idx : a.layout)
    if (idx != -1) --delta[idx];
  for (auto idx : next.layout)
    if (idx != -1) ++delta[idx];
  // The map is ordered, so in a merge the level used up comes first and the new one second.
  std::vector<std::pair<std::int32_t, int>> changed;
  for (const auto& [level, count] : delta)
    if (count != 0) changed.emplace_back(level, count);
  enum class Change { None, New, Merge } change = Change::None;
  std::int32_t newLevel = -1;
  if (changed.size() == 1 && changed[0].second == 1) {
    change = Change::New;
    newLevel = changed[0].first;
  } else if (changed.size() == 2 && changed[0].second == -2 && changed[1].second == 1 &&
             changed[1].first == changed[0].first + 1) {
    change = Change::Merge;
  } else if (!changed.empty()) {
    why << "creatures lost or duplicated; ";
  }

  // Eggs: a given egg is recorded in the frame that gives it, and a hatched one leaves the
  // record in the frame its creature appears.
  const std::int32_t given = a.availableEggs - next.availableEggs;
  int appeared = 0, hatched = 0;
  for (std::size_t i = 0; i < next.eggs.size(); ++i) {
    // An entry may go from -1 to 1 when an egg is given and back to -1 when it hatches; other
    // changes are reported.
    if (a.eggs[i] == next.eggs[i]) continue;
    if (a.eggs[i] == -1 && next.eggs[i] == 1) {
      ++appeared;
    } else if (a.eggs[i] == 1 && next.eggs[i] == -1) {
      ++hatched;
    } else {
      why << "egg entry " << i << " went from " << a.eggs[i] << " to " << next.eggs[i] << "; ";
    }
  }
  if (given < 0 || given > 1 || appeared != given) why << given << " eggs given, " << appeared << " recorded; ";
  if (hatched > 1 || (hatched == 1 && change != Change::New)) why << hatched << " eggs hatched without one creature; ";
  // A level is its index plus 1, so the egg must hatch a creature of the highest level: index 4 at
  // maxLevel 5, and index 0 at maxLevel 0. The maxLevel after the step is accepted too, since it
  // may rise in the same step.
  if (hatched == 1 && change == Change::New && newLevel != std::max(a.maxLevel - 1, 0) &&
      newLevel != std::max(next.maxLevel - 1, 0)) {
    why << "an egg hatched level index " << newLevel << " at highest level " << a.maxLevel << "; ";
  }
  _hatched += hatched;
  const int onMap = static_cast<int>(std::count(next.eggs.begin(), next.eggs.end(), 1));
  // Checked over the whole run, not just this step: if the rules start with 3 eggs to give and 1
  // is left, the 2 given must be on the board or hatched.
  const int givenSoFar = rules.defaults.availableEggs - next.availableEggs;
  if (givenSoFar != onMap + _hatched) {
    why << givenSoFar << " eggs given in all, but " << onMap << " on the board and " << _hatched << " hatched; ";
  }
  // One index names the same slot in both lists, so layout needs at least as many entries as eggs.
  for (std::size_t i = 0; i < next.eggs.size(); ++i) {
    if (next.eggs[i] != -1 && next.layout[i] != -1) why << "slot " << i << " holds an egg and a creature; ";
  }

  // Coins: production for the seconds paid, less the price of a creature bought.
  const bool bought = change == Change::New && hatched == 0;
  std::int64_t price = 0;
  // The shop sells level index shop - 1 at prices[shop - 1], taking the shop level from before the
  // step. On a mismatch the price stays 0.
  if (bought) {
    const std::int32_t shop = a.shopLevel;
    if (shop < 1 || shop > static_cast<std::int32_t>(rules.prices.size()) || newLevel != shop - 1) {
      why << "a creature of level index " << newLevel << " came from a shop at level " << shop << "; ";
    } else {
      price = rules.prices[static_cast<std::size_t>(shop - 1)];
    }
  }
  std::vector<std::int64_t> payouts{0};
  if (next.lastPayout != a.lastPayout) {
    // The gap is held to 0 to 600 seconds, except that an earlier lastPayout up to 999999 counts
    // as 1 second. At a rate of 4, going from 1767225600 to 1767225605 pays 20, and a gap of two
    // hours pays 2400.
    const std::int64_t seconds =
        a.lastPayout <= 999999 ? 1 : std::clamp<std::int64_t>(std::int64_t{next.lastPayout} - a.lastPayout, 0, 600);
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    // The two states do not tell whether the payout came before or after a merge or purchase in
    // the same step, so the rates of both layouts are accepted. The payout is capped at the int32
    // maximum.
    payouts = {std::min(rules.Rate(a.layout) * seconds, max), std::min(rules.Rate(next.layout) * seconds, max)};
  }
  // Widened before subtracting, so the difference cannot overflow. With 20 paid and a creature
  // bought for 15, coins must move by 5.
  const std::int64_t coinDelta = std::int64_t{next.coins} - a.coins;
  if (std::none_of(payouts.begin(), payouts.end(), [&](std::int64_t p) { return coinDelta == p - price; })) {
    why << "coins moved by " << coinDelta << " with " << payouts.back() << " paid and " << price << " spent; ";
  }

  // The highest level reached never falls and covers every creature.
  if (next.maxLevel < a.maxLevel) why << "the highest level fell; ";
  // An empty slot gives -1 + 1 = 0, which stays within any maxLevel from 0 up. The first creature
  // too high ends the loop, so this is reported once.
  for (auto idx : next.layout) {
    if (idx + 1 > next.maxLevel) {
      why << "a creature of level " << idx + 1 << " above the highest level; ";
      break;
    }
  }

  // Each problem ends in "; ", so the two states can be appended directly.
  std::string problems = why.str();
  if (problems.empty()) return problems;
  return problems + "from " + a.Describe() + " to " + next.Describe();
}

}  // namespace Vorn::Testing::Board
