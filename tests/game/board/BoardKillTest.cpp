// The board killed as a phone kills a game: a child process plays a scripted board session
// (hatching, buying, merging, moving, waiting for production under a wall clock that runs
// with the game) on a SQLite store in a fresh folder and is sent SIGKILL at a random moment;
// each restart must find what the child last reported. The child reports every frame's
// board state just before the frame's commit ("P") and, once the next frame starts, that
// the frame is behind it ("C"): a kill after "C n" must leave frame n in the store, a kill
// after "P n" frame n or the one before. Between frames and across restarts the states are
// checked against the game's rules (no creature lost or duplicated, no egg given or hatched
// twice, coins only from production and only spent in the shop).
//
// Each case runs its seed (printed; VORN_BOARD_KILL_SEED replays one) for a number of kills
// (VORN_BOARD_KILLS, more for a long run).

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "BoardSession.h"
#include "BoardState.h"
#include "engine/runtime/Application.h"

namespace Vorn::Testing::Board {
namespace {

constexpr int KillsPerCase = 10;
// The child stops playing here and waits for its kill, so every launch ends in one.
constexpr int MaxFramesPerLaunch = 420;

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// --- the child ------------------------------------------------------------------------

// Lines written to the pipe whole (each is far below PIPE_BUF, so no two interleave and a
// kill never leaves half of one).
class Reporter {
 public:
  explicit Reporter(int fd) : _fd(fd) {}
  void Send(const std::string& line) const {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(_fd, text.data() + done, text.size() - done);
      if (n <= 0) ::_exit(4);
      done += static_cast<std::size_t>(n);
    }
  }

 private:
  int _fd;
};

// Reports each frame's state at the end of its work, before the store's commit, and that
// the frame is behind it when the next one begins.
class FrameReport final : public Engine::System {
 public:
  FrameReport(Engine::Application& app, const Reporter& out) : _app(app), _out(out) {}
  void Update(const Engine::Time&) override {
    if (_frame > _committed) _out.Send("C " + std::to_string(_committed = _frame));
  }
  void EndOfFrame() override {
    ++_frame;
    _out.Send("P " + std::to_string(_frame) + " " + BoardState::Of(_app).ToJson().dump());
  }
  int Frame() const { return _frame; }

 private:
  Engine::Application& _app;
  const Reporter& _out;
  int _frame = 0;
  int _committed = 0;
};

// What the player does: taps open eggs, buys, merges equal creatures, moves one to a free
// slot, or waits, picked at random from what the board allows.
void Play(BoardSession& s, std::mt19937& random, const Reporter& out, const FrameReport& frames) {
  const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::size_t problemsSeen = 0;
  while (frames.Frame() < MaxFramesPerLaunch) {
    // What the player sees is what the game holds.
    const auto levels = s.Levels();
    if (levels != s.Stored())
      out.Send("E the board shows [" + ::testing::PrintToString(levels) + "] but holds " +
               ::testing::PrintToString(s.Stored()));
    int creatures = 0;
    for (auto idx : levels) creatures += idx != -1 ? 1 : 0;
    if (s.ActiveItems() != creatures) {
      out.Send("E " + std::to_string(s.ActiveItems()) + " creatures on the board for " + std::to_string(creatures) +
               " in the layout");
    }
    std::vector<std::int32_t> recorded;
    const auto& eggList = s.EggRecord().eggList();
    for (std::size_t i = 0; i < eggList.size(); ++i)
      if (eggList[i] != -1) recorded.push_back(static_cast<std::int32_t>(i));
    if (s.EggSlots() != recorded) {
      out.Send("E eggs shown on " + ::testing::PrintToString(s.EggSlots()) + ", recorded on " +
               ::testing::PrintToString(recorded));
    }
    const auto problems = s.Problems();
    for (; problemsSeen < problems.size(); ++problemsSeen) {
      const auto& line = problems[problemsSeen];
      if (line.rfind("No Stored data to Load: ", 0) != 0) out.Send("E logged: " + line);
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> equal;
    std::vector<std::int32_t> occupied;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(levels.size()); ++i) {
      if (levels[static_cast<std::size_t>(i)] == -1) continue;
      occupied.push_back(i);
      for (std::int32_t j = i + 1; j < static_cast<std::int32_t>(levels.size()); ++j)
        if (levels[static_cast<std::size_t>(j)] == levels[static_cast<std::size_t>(i)]) equal.emplace_back(i, j);
    }
    const std::int32_t free = s.FreeSlotOtherThan({});
    const auto eggs = s.Eggs();
    if (!eggs.empty() && chance(0.2)) {
      s.Tap(s.ScreenOf(eggs[pick(eggs.size())]->GetTransform().Position()), 3);
    } else if (chance(0.3)) {
      s.ClickBuy();
    } else if (!equal.empty() && chance(0.5)) {
      auto [a, b] = equal[pick(equal.size())];
      if (chance(0.5)) std::swap(a, b);
      s.Drag(s.ScreenOfSlot(a), s.ScreenOfSlot(b));
    } else if (!occupied.empty() && free != -1 && chance(0.3)) {
      s.Drag(s.ScreenOfSlot(occupied[pick(occupied.size())]), s.ScreenOfSlot(free));
    } else {
      s.Seconds(std::uniform_real_distribution<double>(0.2, 2.5)(random));
    }
  }
}

[[noreturn]] void RunChild(int fd, const std::filesystem::path& content, const std::filesystem::path& dataDir,
                           std::uint32_t seed, std::int64_t clockStart) {
  Reporter out(fd);
  try {
    FrameReport* frames = nullptr;
    BoardSession s(content, dataDir, clockStart, seed, [&](Engine::Application& app) {
      // A wall clock that runs with the game, from clockStart.
      app.GetTime().SetWallClock([&app, clockStart] {
        const auto played = static_cast<std::int64_t>(app.GetTime().UnscaledTime());
        return std::chrono::system_clock::time_point(std::chrono::seconds(clockStart + played));
      });
      frames = &app.AddSystem<FrameReport>(app, out);
    });
    if (!s.Loaded()) out.Send("E the board did not load");
    std::mt19937 random(seed);
    Play(s, random, out, *frames);
    out.Send("D");
    ::pause();  // the parent kills it
  } catch (const std::exception& e) {
    out.Send(std::string("E exception: ") + e.what());
  }
  ::_exit(3);
}

// --- the parent -----------------------------------------------------------------------

struct Message {
  char kind = 0;
  int frame = 0;
  std::string rest;
};

class Child {
 public:
  Child(const std::filesystem::path& content, const std::filesystem::path& dataDir, std::uint32_t seed,
        std::int64_t clockStart) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    if (_pid == 0) {
      ::close(fds[0]);
      RunChild(fds[1], content, dataDir, seed, clockStart);
    }
    ::close(fds[1]);
    _fd = fds[0];
  }
  ~Child() {
    Kill();
    if (_fd >= 0) ::close(_fd);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The next message; false at the end of the pipe (the child is gone).
  bool Next(Message& message) {
    std::string line;
    if (!ReadLine(line)) return false;
    message = Message();
    std::istringstream in(line);
    in >> message.kind;
    if (message.kind == 'P' || message.kind == 'C') in >> message.frame;
    std::getline(in >> std::ws, message.rest);
    return true;
  }
  // SIGKILL and reap; the exit status, or -1 when it was killed.
  int Kill() {
    if (_pid <= 0) return _status;
    ::kill(_pid, SIGKILL);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = 0;
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return _status;
  }

 private:
  bool ReadLine(std::string& line) {
    while (true) {
      const auto end = _buffer.find('\n');
      if (end != std::string::npos) {
        line = _buffer.substr(0, end);
        _buffer.erase(0, end + 1);
        return true;
      }
      char chunk[4096];
      const ssize_t n = ::read(_fd, chunk, sizeof chunk);
      if (n <= 0) return false;
      _buffer.append(chunk, static_cast<std::size_t>(n));
    }
  }

  pid_t _pid = 0;
  int _fd = -1;
  int _status = 0;
  std::string _buffer;
};

class BoardKillTest : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override {
    const char* source = std::getenv("VORN_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
    content = std::filesystem::path(source) / "content";
    dataDir = std::filesystem::temp_directory_path() /
              ("vorn-board-kill-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override {
    if (!dataDir.empty() && !HasFailure()) std::filesystem::remove_all(dataDir);
  }

  std::filesystem::path content;
  std::filesystem::path dataDir;
};

TEST_P(BoardKillTest, EveryRestartAfterAKillFindsTheLastFrameTheChildReported) {
  const std::uint32_t seed = static_cast<std::uint32_t>(EnvInt("VORN_BOARD_KILL_SEED", static_cast<int>(GetParam())));
  const int kills = EnvInt("VORN_BOARD_KILLS", KillsPerCase);
  std::cout << "board kill seed " << seed << ", " << kills << " kills, data folder " << dataDir << "\n";
  const BoardRules rules(content);
  std::mt19937 random(seed);
  std::int64_t clock = NewYear2026;
  BoardState stored = rules.defaults;  // what the folder's store holds
  stored.now = clock;
  BoardRules::Ledger ledger(rules, stored);
  int framesPlayed = 0;

  for (int kill = 1; kill <= kills; ++kill) {
    // Mostly killed in play, now and then while the board loads.
    const int killAfter = std::uniform_int_distribution<int>(0, 9)(random) == 0
                              ? 0
                              : std::uniform_int_distribution<int>(1, MaxFramesPerLaunch)(random);
    const bool onCommitted = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random));
    const auto childSeed = static_cast<std::uint32_t>(random());
    const std::string where = "seed " + std::to_string(seed) + ", kill " + std::to_string(kill) + " (after " +
                              (onCommitted ? "C " : "P ") + std::to_string(killAfter) + " + " +
                              std::to_string(delay.count()) + " us)";
    SCOPED_TRACE(where);

    // Candidates for what the store holds after the kill, each with the ledger that led to it.
    std::vector<std::pair<BoardState, BoardRules::Ledger>> candidates{{stored, ledger}};
    std::vector<std::string> errors;
    {
      Child child(content, dataDir, childSeed, clock);
      Message m;
      bool triggered = killAfter == 0;
      bool open = true;
      const auto take = [&](const Message& message) {
        if (message.kind == 'P') {
          BoardState state = BoardState::FromJson(nlohmann::json::parse(message.rest));
          clock = std::max(clock, state.now);
          BoardRules::Ledger next = candidates.back().second;
          if (const std::string problem = next.Advance(state); !problem.empty()) {
            errors.push_back("frame " + std::to_string(message.frame) + ": " + problem);
          }
          // Until its commit is known, the store holds this frame or the one before.
          candidates.erase(candidates.begin(), candidates.end() - 1);
          candidates.emplace_back(state, next);
          ++framesPlayed;
        } else if (message.kind == 'C') {
          candidates.erase(candidates.begin(), candidates.end() - 1);
        } else if (message.kind == 'E') {
          errors.push_back(message.rest);
        }
      };
      while (!triggered && (open = child.Next(m))) {
        take(m);
        if ((m.kind == (onCommitted ? 'C' : 'P') && m.frame >= killAfter) || m.kind == 'D') triggered = true;
      }
      std::this_thread::sleep_for(delay);
      const int status = child.Kill();
      while (open && child.Next(m)) take(m);
      ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
      ASSERT_EQ(status, -1) << "the child ended by itself";
    }

    std::string problem;
    const auto restart = rules.ReadStore(dataDir, problem);
    ASSERT_TRUE(restart) << problem;
    bool found = false;
    for (const auto& [state, next] : candidates) {
      if (!state.SameStored(*restart)) continue;
      found = true;
      ledger = next;
      break;
    }
    if (!found) {
      std::string expected;
      for (const auto& candidate : candidates) expected += "\n  " + candidate.first.Describe();
      FAIL() << "the store after the kill holds\n  " << restart->Describe() << "\nbut the child last reported"
             << expected;
    }
    stored = *restart;
    // The next launch comes a moment to a few hours later.
    const int gapKind = std::uniform_int_distribution<int>(0, 2)(random);
    clock += gapKind == 0   ? 1
             : gapKind == 1 ? std::uniform_int_distribution<int>(2, 90)(random)
                            : std::uniform_int_distribution<int>(600, 4 * 3600)(random);
  }
  std::cout << "board kill seed " << seed << ": " << kills << " kills over " << framesPlayed << " frames; "
            << ledger.Hatched() << " eggs hatched, last stored " << stored.Describe() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoardKillTest, ::testing::Values(1u, 2u, 3u, 4u, 5u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace Vorn::Testing::Board
