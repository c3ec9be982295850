// The analytics files: one event a line in the order reported, a torn last line cut off
// when the file is opened again, a disk that refuses the lines (no folder, a file too
// large) keeping them buffered for the next send with nothing half-written, and a writer
// killed at random moments leaving whole lines with every event it had sent.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "analytics/sdk/JsonLinesAnalytics.h"
#include "engine/runtime/Log.h"

namespace Vorn::Testing::JsonLines {
namespace {

using KelvoAnalytics::Sdk::EventParameters;
using KelvoAnalytics::Sdk::JsonLinesAnalytics;
using KelvoAnalytics::Sdk::JsonLinesOptions;

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

EventParameters Level(int count) {
  EventParameters p;
  p.Add("level_count", count);
  p.Add("level_name", std::string("forest_level_2"));
  p.Add("level_random", false);
  return p;
}

class JsonLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("vorn-jsonlines-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    file = folder / "analytics" / "events.jsonl";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  JsonLinesOptions Options() {
    JsonLinesOptions options;
    options.file = file;
    options.clock = [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000250)); };
    return options;
  }

  Engine::ScopedLogCapture log;
  std::filesystem::path folder;
  std::filesystem::path file;
};

TEST_F(JsonLinesTest, EachEventIsOneLineWithItsValuesInTheOrderReported) {
  JsonLinesAnalytics analytics(Options());
  analytics.ReportEvent("level_start", Level(1));
  EXPECT_FALSE(std::filesystem::exists(file)) << "buffered until a send";
  analytics.ReportEvent("level_finish", Level(1));
  analytics.SendEventsBuffer();
  const auto lines = Lines(Read(file));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"event":"level_start","time":"2023-11-14T22:13:20.250Z",)"
                      R"("values":{"level_count":1,"level_name":"forest_level_2","level_random":false}})");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "level_finish");
  // Text from outside cannot break a line apart.
  EventParameters odd;
  odd.Add("step_name", std::string("two\nlines \xff"));
  analytics.ReportEvent("tutorial", odd);
  analytics.SendEventsBuffer();
  EXPECT_EQ(Lines(Read(file)).size(), 3u);
}

TEST_F(JsonLinesTest, ATornLastLineIsCutOffWhenTheFileIsOpenedAgain) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "{\"event\":\"a\"}\n{\"event\":\"b\",\"val";
  JsonLinesAnalytics analytics(Options());
  analytics.ReportEvent("c", {});
  analytics.SendEventsBuffer();
  const auto text = Read(file);
  EXPECT_EQ(Lines(text).size(), 2u);
  EXPECT_EQ(text.rfind("{\"event\":\"a\"}\n{\"event\":\"c\"", 0), 0u) << text;
  EXPECT_TRUE(log->Contains("cut off 17 bytes after its last whole line"));
}

TEST_F(JsonLinesTest, AFileThatCannotBeWrittenKeepsTheEventsForTheNextSendAndSaysSoOnce) {
  // The folder the file belongs in is a file: nothing can be made there.
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "analytics") << "in the way";
  JsonLinesAnalytics analytics(Options());
  analytics.ReportEvent("level_start", Level(1));
  analytics.SendEventsBuffer();
  analytics.ReportEvent("level_finish", Level(1));
  analytics.SendEventsBuffer();
  EXPECT_EQ(analytics.Sink().Buffered(), 2u);
  EXPECT_EQ(log->Count("Analytics: cannot write to"), 1u);
  std::filesystem::remove(folder / "analytics");
  analytics.SendEventsBuffer();
  EXPECT_EQ(analytics.Sink().Buffered(), 0u);
  EXPECT_EQ(Lines(Read(file)).size(), 2u);
  EXPECT_TRUE(log->Contains("events reach"));
}

TEST_F(JsonLinesTest, AFullDiskTakesTheHalfWrittenLinesBackAndKeepsThemBuffered) {
  // A child whose files may not grow past 300 bytes: the kernel writes what fits and
  // refuses the rest, as a full disk does.
  std::filesystem::create_directories(file.parent_path());
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{300, 300};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Engine::Log::SetSinks({});
    JsonLinesAnalytics analytics(Options());
    analytics.ReportEvent("level_start", Level(1));
    analytics.SendEventsBuffer();  // about 120 bytes: fits
    for (int i = 0; i < 3; ++i) analytics.ReportEvent("level_finish", Level(i));
    analytics.SendEventsBuffer();  // three more do not
    ::_exit(analytics.Sink().Buffered() == 3 ? 0 : 2);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the refused events stay buffered";
  const auto text = Read(file);
  EXPECT_EQ(Lines(text).size(), 1u);
  EXPECT_EQ(text.back(), '\n') << "nothing half-written stays: " << text;
}

TEST_F(JsonLinesTest, WithoutAFileTheLinesStayInMemory) {
  JsonLinesAnalytics analytics;
  analytics.ReportEvent("tutorial", {});
  analytics.SendEventsBuffer();
  ASSERT_EQ(analytics.Sink().SentLines().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(analytics.Sink().SentLines()[0])["event"], "tutorial");
}

// A child reports and sends events as fast as it can, telling the parent through a pipe how
// many were sent after each send returned; the parent kills it at a random moment.
TEST_F(JsonLinesTest, AKillDuringWritingLeavesWholeLinesAndEverySentEvent) {
  std::mt19937 random(20240519);
  int total = 0;
  int tornTails = 0;
  for (int round = 0; round < 12; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Engine::Log::SetSinks({});
      JsonLinesAnalytics analytics(Options());
      for (int sent = total;;) {
        const int batch = 1 + sent % 7;
        for (int i = 0; i < batch; ++i) {
          EventParameters p = Level(sent + i);
          p.Add("padding", std::string(static_cast<std::size_t>((sent + i) % 300), 'x'));
          analytics.ReportEvent("level_start", p);
        }
        analytics.SendEventsBuffer();
        sent += batch;
        const std::string ack = std::to_string(sent) + "\n";
        if (::write(fds[1], ack.data(), ack.size()) <= 0) ::_exit(3);
      }
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string acks;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) acks.append(chunk, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int acknowledged = total;
    for (const auto& line : Lines(acks)) acknowledged = std::stoi(line);

    const std::string text = Read(file);
    const auto lines = Lines(text);
    // Only a send cut short between two pages of the file can leave a torn tail, and only
    // the last one; the next open cuts it off.
    if (!text.empty() && text.back() != '\n') ++tornTails;
    ASSERT_GE(static_cast<int>(lines.size()), acknowledged) << "round " << round << ": a sent event was lost";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto event = nlohmann::json::parse(lines[i], nullptr, false);
      ASSERT_FALSE(event.is_discarded()) << "round " << round << ", line " << i << " is not whole: " << lines[i];
      ASSERT_EQ(event["values"]["level_count"], static_cast<int>(i)) << "in order, none twice";
    }
    {
      JsonLinesAnalytics reopened(Options());
      reopened.ReportEvent("probe", {});
      reopened.SendEventsBuffer();
    }
    const std::string after = Read(file);
    ASSERT_EQ(after.back(), '\n');
    auto kept = Lines(after);
    ASSERT_EQ(kept.size(), lines.size() + 1);
    // The probe goes again, so the next round counts from whole levels.
    kept.pop_back();
    std::ofstream rewrite(file, std::ios::binary | std::ios::trunc);
    for (const auto& line : kept) rewrite << line << "\n";
    total = static_cast<int>(kept.size());
  }
  EXPECT_GT(total, 12) << "the child got to write between the kills";
  RecordProperty("torn_tails", tornTails);
}

}  // namespace
}  // namespace Vorn::Testing::JsonLines
