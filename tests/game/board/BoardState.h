#pragma once
// What the board's player owns, in one value: the counters, the layout and the eggs. Read
// from a running board (what the player sees the game hold) or from a data folder's store
// (what the next launch will load), compared between the two, and checked from one frame
// to the next against the game's rules: creatures come only from eggs and the shop and go
// only by merging, eggs are given once and hatch once, coins come only from production and
// go only to the shop.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Vorn::Engine {
class Application;
}

namespace Vorn::Testing::Board {

struct BoardState {
  std::int32_t coins = 0;
  std::int32_t maxLevel = 0;
  std::int32_t shopLevel = 0;
  std::int32_t lastPayout = 0;
  std::int32_t availableEggs = 0;
  std::vector<std::int32_t> layout;  // the level index on each slot, -1 empty
  std::vector<std::int32_t> eggs;    // eggsOnMap: -1 none, 1 regular, 0 bonus
  // The wall clock of the frame, Unix seconds; not part of what is stored.
  std::int64_t now = 0;

  // Equal in everything stored (the clock is not compared).
  bool SameStored(const BoardState& other) const;
  std::string Describe() const;

  nlohmann::json ToJson() const;
  static BoardState FromJson(const nlohmann::json& json);

  // The assets of a running board (an application with the board scene's assets).
  static BoardState Of(const Engine::Application& app);
};

// The starting values and the catalogue, as the content's data assets have them.
struct BoardRules {
  explicit BoardRules(const std::filesystem::path& content);

  BoardState defaults;
  std::vector<std::int32_t> prices;
  std::vector<std::int32_t> productions;

  // What a launch on the data folder will load: each record's stored text, or the starting
  // value where none is stored. Nothing when a stored record does not read (the message
  // says which and why).
  std::optional<BoardState> ReadStore(const std::filesystem::path& dataDir, std::string& problem) const;

  // Coins a second that `layout` produces.
  std::int64_t Rate(const std::vector<std::int32_t>& layout) const;

  // Tracks what the board's history allows across frames and launches.
  class Ledger {
   public:
    Ledger(const BoardRules& rules, const BoardState& start) : _rules(&rules), _last(start) {}
    // Checks that `next` can follow the last state in one frame (or in one restart, which
    // loads the board, pays the time away and may give an egg); empty when it can,
    // otherwise what went wrong. The state is taken as the last one either way.
    std::string Advance(const BoardState& next);
    const BoardState& Last() const { return _last; }
    int Hatched() const { return _hatched; }

   private:
    const BoardRules* _rules;
    BoardState _last;
    int _hatched = 0;
  };
};

}  // namespace Vorn::Testing::Board
