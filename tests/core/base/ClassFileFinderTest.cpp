// The class-file finder: which file it picks, which files it reads at all, and that it
// never leaves the folder it is given.

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "core/actions/Delay.h"
#include "core/base/ClassFileFinder.h"
#include "engine/runtime/Log.h"
#include "support/World.h"

using namespace Vorn;
using Core::Base::ClassFileFinder;
namespace fs = std::filesystem;

namespace {

// Builds small source trees in a temporary folder and checks which file the finder returns for a
// class and namespace, which files it reads, and what it logs when it finds nothing. A test writes
// files under _root, runs a search, then looks at the result, at Files() and at the captured log.
// _outside is a sibling of _root, so the link test has targets beyond the searched folder. The
// last test searches real sources instead, and only when an environment variable says where they
// are.
class ClassFileFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep folders apart, so tests running in parallel processes
    // do not delete each other's files.
    _base = fs::temp_directory_path() / ("vorn-class-files-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown may have left files under the same name, and these would
    // count as extra matches.
    fs::remove_all(_base);
    _root = _base / "project";
    _outside = _base / "elsewhere";
    fs::create_directories(_root);
    fs::create_directories(_outside);
  }
  void TearDown() override { fs::remove_all(_base); }

  static void Write(const fs::path& path, const std::string& text) {
    // An ofstream does not create missing folders, so the parents have to exist first. The
    // temporary stream closes at the end of its statement, which puts the text on disk before a
    // search starts.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  static std::string Declaring(const std::string& cls, const std::string& ns = "Game::Board") {
    // The closing comment names the namespace a second time, so a finder that counted words in
    // comments would reject each file built here.
    return "#pragma once\nnamespace " + ns + " {\n\nclass " + cls + " final : public Base {\n};\n\n}  // namespace " +
           ns + "\n";
  }
  std::string Path(const fs::path& p) const { return p.generic_string(); }

  Engine::ScopedLogCapture _log;
  fs::path _base, _root, _outside;
};

}  // namespace

TEST_F(ClassFileFinderTest, FindsTheDeclaringFileWithItsDetails) {
  Write(_root / "Slot.h", Declaring("Slot"));
  // This file names Slot and opens the right namespace but never says "class Slot", so it must not
  // replace the header as the match.
  Write(_root / "Slot.cpp", "#include \"Slot.h\"\nnamespace Game::Board {\nvoid Slot::Place() {}\n}\n");
  Write(_root / "Other.h", Declaring("Other"));
  const auto found = ClassFileFinder::FindClassFile(_root, "Slot", "Game::Board");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->className, "Slot");
  EXPECT_EQ(found->path, Path(_root / "Slot.h"));
  EXPECT_EQ(found->OID, 0);
  EXPECT_GT(found->updateTime.time_since_epoch().count(), 0);
  EXPECT_FALSE(_log->Contains("Failed to lookup"));
}

TEST_F(ClassFileFinderTest, MatchesWholeWordsInAnyCaseAndNeedsBothExactlyOnce) {
  struct Case {
    const char* name;
    std::string text;
    bool found;
  };
  // Most rows change one thing in a valid declaration. "class named twice", for example, appends a
  // second class Slot in another namespace: the namespace still occurs once but the class twice,
  // so the file is no match.
  const Case cases[] = {
      {"any case", "NAMESPACE game::board {\nCLASS slot : public X {};\n}\n", true},
      {"class named twice", Declaring("Slot") + "namespace Other {\nclass Slot {};\n}\n", false},
      {"namespace opened twice", Declaring("Slot") + "namespace Game::Board {\n}\n", false},
      {"forward declaration only", "namespace Game::Board {\nclass Slot;\n}\n", false},
      {"longer class name", Declaring("SlotView"), false},
      {"other namespace", Declaring("Slot", "Game::Shop"), false},
      {"nested namespace counts", "namespace Game::Board::Detail {\nclass Slot {};\n}\n", true},
      // Comments do not declare: our files name the namespace again where it closes.
      {"named again in comments", Declaring("Slot") + "// class Slot is a cell\n/* namespace Game::Board */\n", true},
      {"a // inside a string is no comment", "namespace Game::Board {\nauto s = \"//\"; class Slot {};\n}\n", true},
      {"declared only inside a comment", "namespace Game::Board {\n/* class Slot {}; */\n}\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(_root);
    Write(_root / "Slot.h", c.text);
    // The log is emptied per case, otherwise the message of an earlier failing case would satisfy
    // the check below.
    _log->Clear();
    EXPECT_EQ(ClassFileFinder::FindClassFile(_root, "Slot", "Game::Board").has_value(), c.found);
    EXPECT_EQ(_log->Contains("Failed to lookup class file for class Slot"), !c.found);
  }
}

TEST_F(ClassFileFinderTest, TheLastMatchInWalkOrderWinsAndFoldersComeAfterFiles) {
  // Four files hold the same declaration, but the .txt and .hpp ones are not read. Of the other
  // two, the root's Slot.h is visited first and the one in deep/er last, and the later match
  // replaces the earlier.
  Write(_root / "deep" / "er" / "Slot.h", Declaring("Slot"));
  Write(_root / "Slot.h", Declaring("Slot"));
  Write(_root / "notes.txt", Declaring("Slot"));
  Write(_root / "Slot.hpp", Declaring("Slot"));
  const auto found = ClassFileFinder::FindClassFile(_root, "Slot", "Game::Board");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, Path(_root / "deep" / "er" / "Slot.h"));
  EXPECT_EQ(ClassFileFinder::Files(),
            (std::vector<std::string>{Path(_root / "Slot.h"), Path(_root / "deep" / "er" / "Slot.h")}))
      << "only .h and .cpp files, a folder's own files before its subfolders";
}

TEST_F(ClassFileFinderTest, NeverFollowsALinkOutOfTheFolder) {
  Write(_outside / "Slot.h", Declaring("Slot"));
  Write(_outside / "more" / "Slot.h", Declaring("Slot"));
  Write(_root / "inside" / "Real.h", Declaring("Real"));
  fs::create_symlink(_outside / "Slot.h", _root / "Linked.h");
  fs::create_directory_symlink(_outside / "more", _root / "linkedFolder");
  // This link points back to a folder above itself, so a walk that followed it would go round
  // again and again.
  fs::create_directory_symlink(_root, _root / "inside" / "loop");
  fs::create_symlink(_root / "inside" / "Real.h", _root / "Alias.h");

  EXPECT_FALSE(ClassFileFinder::FindClassFile(_root, "Slot", "Game::Board"));
  for (const std::string& file : ClassFileFinder::Files()) {
    EXPECT_EQ(file.find(Path(_outside)), std::string::npos) << file;
    EXPECT_EQ(file.find("linkedFolder"), std::string::npos) << file;
    EXPECT_EQ(file.find("loop"), std::string::npos) << file;
  }
  const auto alias = ClassFileFinder::FindClassFile(_root, "Real", "Game::Board");
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->path, Path(_root / "inside" / "Real.h"))
      << "the linked file inside is read too; the real one comes later";
  // The two are Alias.h, whose target lies inside the root, and Real.h itself. Linked.h is left
  // out because its target is outside.
  EXPECT_EQ(ClassFileFinder::Files().size(), 2u);
}

TEST_F(ClassFileFinderTest, AMissingFolderOrABadPatternIsReportedAndFindsNothing) {
  EXPECT_FALSE(ClassFileFinder::FindClassFile(_base / "nowhere", "Slot", "Game::Board"));
  EXPECT_TRUE(_log->Contains("is not a folder that can be read"));
  Write(_root / "Slot.h", Declaring("Slot"));
  _log->Clear();
  // The open parenthesis makes the search pattern malformed. The caller must get an empty result
  // and a log line, not an exception.
  EXPECT_FALSE(ClassFileFinder::FindClassFile(_root, "Slot(", "Game::Board"));
  EXPECT_TRUE(_log->Contains("Failed to lookup class file for class Slot(: the names do not make a valid pattern"));
}

TEST(ClassFileFinder, FindsARegisteredTypeInTheProjectSources) {
  Testing::RegisterAllTypes();
  const char* source = std::getenv("VORN_SOURCE_DIR");
  // The skip also leaves the test, so a null pointer never reaches the path built from it below.
  if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
  Engine::ScopedLogCapture log;
  const auto found = ClassFileFinder::FindClassFile<Core::Actions::Delay>(fs::path(source) / "core");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->path.ends_with("core/actions/Delay.h")) << found->path;
  EXPECT_EQ(found->className, "Delay");
}
