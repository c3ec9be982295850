// Where the store lives: flag beats variable beats XDG_DATA_HOME beats the home folder.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TempDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/storage/DataDirectory.h"

namespace Vorn::Engine {
namespace {

// Puts a program name in slot 0, so the cases below list just what follows it. The vector comes in
// by value, so the insert leaves the case's own list as it was. No null pointer closes the array,
// unlike main's argv: the count alone marks its end.
std::optional<std::string> Flag(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "brumo");
  return FindDataDirFlag(static_cast<int>(arguments.size()), arguments.data());
}

TEST(DataDirFlag, IsFoundInEitherFormAndTheLastOneWins) {
  ScopedLogCapture log;
  struct Case {
    std::vector<const char*> arguments;
    std::optional<std::string> expected;
  };
  // The edge cases: the value starts after the first equals sign, so "--data-dir=with=equals"
  // gives "with=equals"; "--data-directory" shares a prefix but is another flag; and a bare "--"
  // ends the options, so what follows it is not looked at.
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--data-dir", "/tmp/a"}, "/tmp/a"},
      {{"--data-dir=/tmp/b"}, "/tmp/b"},
      {{"--fullscreen", "--data-dir", "relative/dir", "--seed", "4"}, "relative/dir"},
      {{"--data-dir=/first", "--data-dir", "/second"}, "/second"},
      {{"--data-dir=with=equals"}, "with=equals"},
      {{"--data-directory=/no"}, std::nullopt},
      {{"--", "--data-dir", "/after-the-end"}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Flag(c.arguments), c.expected) << c.arguments.size() << " arguments";
  // Other flags such as --fullscreen and --seed are passed over in silence; an error here would
  // mean the search complains about arguments that are not its own.
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST(DataDirFlag, WithoutAValueIsAnErrorAndIgnored) {
  ScopedLogCapture log;
  EXPECT_EQ(Flag({"--data-dir"}), std::nullopt);
  EXPECT_EQ(Flag({"--data-dir="}), std::nullopt);
  // A later flag without a value does not cancel an earlier good one: "/kept" stays the answer,
  // and the empty form still logs the third error counted below.
  EXPECT_EQ(Flag({"--data-dir=/kept", "--data-dir="}), "/kept");
  auto errors = log->Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("--data-dir is missing its directory"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("empty directory"), std::string::npos) << errors[1];
}

TEST(DataDirectory, FollowsTheOrderOfItsSources) {
  struct Case {
    const char* what;
    DataDirectorySources sources;
    std::optional<std::string> expected;
  };
  // Sources are given by position: flag, variable, XDG_DATA_HOME, home. The first two are used as
  // they stand, while "/xdg" gains "/brumo" and "/home/u" gains "/.local/share/brumo".
  const Case cases[] = {
      {"flag first", {"/flag", "/variable", "/xdg", "/home/u"}, "/flag"},
      {"then the variable", {std::nullopt, "/variable", "/xdg", "/home/u"}, "/variable"},
      {"then XDG_DATA_HOME", {std::nullopt, std::nullopt, "/xdg", "/home/u"}, "/xdg/brumo"},
      {"then the home folder", {std::nullopt, std::nullopt, std::nullopt, "/home/u"}, "/home/u/.local/share/brumo"},
      {"empty values count as unset", {"", "", "", "/home/u"}, "/home/u/.local/share/brumo"},
      {"a relative XDG_DATA_HOME is ignored",
       {std::nullopt, std::nullopt, "rel", "/home/u"},
       "/home/u/.local/share/brumo"},
      {"nothing at all", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto directory = ResolveDataDirectory(c.sources);
    // The path is turned into an optional string so that "no directory" compares equal to nullopt.
    EXPECT_EQ(directory ? std::optional<std::string>(directory->string()) : std::nullopt, c.expected) << c.what;
  }
}

// Sets environment variables for one test and puts the old values back after.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // the change. A nullopt records that the variable was unset, which differs from set but empty.
    _saved.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // Goes backwards because one name can be saved twice. The test below sets BRUMO_DATA_DIR and
    // later unsets it, so the second entry holds "/from/variable" and the first the value from
    // before the test; that one has to be restored last.
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(DataDirectory, IsReadFromTheProcessFlagBeforeVariables) {
  ScopedEnvironment environment;
  environment.Set("BRUMO_DATA_DIR", "/from/variable");
  environment.Set("XDG_DATA_HOME", "/xdg");
  environment.Set("HOME", "/home/player");
  const char* withFlag[] = {"brumo", "--data-dir=/from/flag"};
  const char* withoutFlag[] = {"brumo"};
  EXPECT_EQ(FindDataDirectory(2, withFlag), std::filesystem::path("/from/flag"));
  EXPECT_EQ(FindDataDirectory(1, withoutFlag), std::filesystem::path("/from/variable"));
  // A null value unsets the variable, so the search falls through to the next source.
  environment.Set("BRUMO_DATA_DIR", nullptr);
  EXPECT_EQ(FindDataDirectory(1, withoutFlag), std::filesystem::path("/xdg/brumo"));
  environment.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(FindDataDirectory(1, withoutFlag), std::filesystem::path("/home/player/.local/share/brumo"));
}

TEST(DataDirectory, IsCreatedWithItsParentsOrReportedWhenItCannotBe) {
  ScopedLogCapture log;
  Testing::TempDirectory temp;
  EXPECT_TRUE(EnsureDirectory(temp / "a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(temp / "a/b/c"));
  // A directory that is already there counts as success, so the call can be repeated at each
  // start.
  EXPECT_TRUE(EnsureDirectory(temp / "a/b/c"));

  Testing::WriteBytes(temp / "file", "in the way");
  EXPECT_FALSE(EnsureDirectory(temp / "file"));
  // Fails for another reason than the call before: here a parent in the path is a regular file, so
  // nothing can be made below it.
  EXPECT_FALSE(EnsureDirectory(temp / "file/below"));
  auto errors = log->Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find((temp / "file").string()), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace Vorn::Engine
