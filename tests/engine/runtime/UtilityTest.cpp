// Shared helpers of the runtime: the seeded random generator, the log and its capture,
// and fresh identifiers.
#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "engine/runtime/Guid.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"

using namespace Vorn::Engine;

// --- random ------------------------------------------------------------------------------

TEST(Random, TheSameSeedGivesTheSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.Range(-5.0f, 5.0f);
    // Exact equality, even for floats: the same seed has to give the same values, not close ones.
    EXPECT_EQ(x, b.Range(-5.0f, 5.0f));
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    // Once a difference is found the short circuit skips this draw and c falls out of step with a,
    // which no longer matters because differs stays true.
    differs = differs || x != c.Range(-5.0f, 5.0f);
    c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);

  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Next(), b.Next());
}

TEST(Random, AFloatRangeIncludesBothEnds) {
  // A range one float step wide has only its two ends to give.
  const float low = 1.0f;
  const float high = std::nextafter(low, 2.0f);
  Random random(1);
  int lows = 0, highs = 0;
  for (int i = 0; i < 2000; ++i) {
    const float x = random.Range(low, high);
    ASSERT_TRUE(x == low || x == high) << x;
    (x == low ? lows : highs)++;
  }
  // Over 2000 draws both ends should turn up many times, and the fixed seed makes each run draw
  // the same values.
  EXPECT_GT(lows, 0);
  EXPECT_GT(highs, 0);

  for (int i = 0; i < 1000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, AnIntegerRangeExcludesItsUpperEnd) {
  Random random(2);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(random.Range(3, 7));
  // The set drops repeats, so after 1000 draws it shows which values can come up: the four from 3
  // to 6, without 7.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(random.Range(5, 6), 5);
}

TEST(Random, ReversedAndEmptyRanges) {
  Random random(3);
  for (int i = 0; i < 200; ++i) {
    const float x = random.Range(10.0f, -10.0f);
    ASSERT_GE(x, -10.0f);
    ASSERT_LE(x, 10.0f);
  }
  // An empty range has nothing to draw from and gives back its bound, for floats and integers
  // alike.
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(random.Range(4, 4), 4);

  // Reversed integer bounds keep the second bound as the excluded end.
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) seen.insert(random.Range(9, 5));
  // Counting down from 9, the first bound can come up and 5 cannot, which gives four values just
  // as Range(5, 9) would.
  EXPECT_EQ(seen, (std::set<int>{6, 7, 8, 9}));
  EXPECT_EQ(random.Range(3, 2), 3);
  // The same one-value range at the bottom of int: going one below the second bound would
  // overflow.
  EXPECT_EQ(random.Range(std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::min()),
            std::numeric_limits<int>::min() + 1);
}

TEST(Random, PointsInTheDiscAndOnTheSphereSpreadEvenly) {
  Random random(4);
  // Even over the area: the inner half of the radius holds a quarter of the points.
  int inner = 0, right = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vec2 p = random.InsideUnitCircle();
    ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    // A radius drawn evenly would put half of the points in here and crowd the centre; an even
    // spread gives 0.5 * 0.5 = 0.25.
    inner += glm::length(p) < 0.5f ? 1 : 0;
    right += p.x > 0 ? 1 : 0;
  }
  // With 4000 points the share strays by about 0.007 as a rule, so 0.03 leaves room for chance and
  // still tells 0.25 from 0.5.
  EXPECT_NEAR(inner / 4000.0, 0.25, 0.03);
  EXPECT_NEAR(right / 4000.0, 0.5, 0.03);

  // Even over the surface: each half of the height range holds half of the points.
  int upper = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vec3 p = random.OnUnitSphere();
    ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
    upper += p.y > 0 ? 1 : 0;
  }
  EXPECT_NEAR(upper / 4000.0, 0.5, 0.03);
}

// --- log ---------------------------------------------------------------------------------

TEST(Log, ACaptureSeesEveryLevelAndRestoresThePreviousSinksAfter) {
  ScopedLogCapture outer;
  Log::Info("outer line");
  {
    ScopedLogCapture inner;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    ASSERT_EQ(inner->Lines().size(), 3u);
    EXPECT_EQ(inner->Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(inner->Texts(LogLevel::Error), std::vector<std::string>{"three"});
    EXPECT_TRUE(inner->Contains("tw"));
    // Count counts lines, not occurrences: "one" and "three" hold an e, and the second e of
    // "three" adds nothing.
    EXPECT_EQ(inner->Count("e"), 2u);
  }
  Log::Info("after inner");
  // The three lines logged while the inner capture was alive are absent here, and the outer one
  // hears again as soon as the inner scope ends.
  EXPECT_EQ(outer->Texts(), (std::vector<std::string>{"outer line", "after inner"}));
}

TEST(Log, ACaptureCanKeepTheOtherSinks) {
  ScopedLogCapture outer;
  {
    ScopedLogCapture inner(true);
    Log::Warning("both see this");
    EXPECT_EQ(inner->Count("both"), 1u);
  }
  EXPECT_EQ(outer->Count("both"), 1u);
}

TEST(Log, ASinkMayLogFromInsideWrite) {
  class Echo final : public LogSink {
   public:
    void Write(LogLevel level, std::string_view text) override {
      // The answer comes back through this same method, so the test for "ping" is what ends the
      // recursion. The nested call also means that the log cannot hold a non-recursive lock while
      // it calls its sinks.
      if (text == "ping") Log::Write(level, "pong");
    }
  };
  ScopedLogCapture capture;
  auto echo = std::make_shared<Echo>();
  Log::AddSink(echo);
  Log::Info("ping");
  Log::RemoveSink(echo);
  Log::Info("ping");
  // The capture was there before the echo, so it has "ping" before the "pong" that answers it. The
  // last "ping" has no answer because the echo was removed.
  EXPECT_EQ(capture->Texts(), (std::vector<std::string>{"ping", "pong", "ping"}));
  EXPECT_EQ(ToString(LogLevel::Warning), "warning");
}

// --- identifiers -------------------------------------------------------------------------

TEST(Guid, FreshIdentifiersAreWellFormedLowerCaseAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    const std::string id = Guid::NewText();
    ASSERT_EQ(id.size(), 36u);
    ASSERT_TRUE(Guid::IsWellFormed(id)) << id;
    for (std::size_t p : {8u, 13u, 18u, 23u}) ASSERT_EQ(id[p], '-');
    EXPECT_EQ(id[14], '4') << "random identifiers carry version 4";
    // The first digit of the fourth group carries the variant in its top two bits, 10, which
    // leaves 8, 9, a and b.
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 500u);
}

TEST(Guid, IsWellFormedRejectsOtherForms) {
  const char* bad[] = {
      "",
      "0123456789abcdef0123456789abcdef",       // no hyphens
      "01234567-89AB-cdef-0123-456789abcdef",   // upper case
      "01234567-89ab-cdef-0123-456789abcde",    // short
      "01234567-89ab-cdef-0123-456789abcdef0",  // long
      "0123456789-ab-cdef-0123-456789abcdef",   // hyphen misplaced
      "{1234567-89ab-cdef-0123-456789abcdef}",  // braces
      "01234567-89ab-cdef-0123-456789abcdeg",   // not hex
  };
  for (const char* text : bad) EXPECT_FALSE(Guid::IsWellFormed(text)) << text;
  // The version digit here is c and the variant digit is 0, neither of which NewText would give:
  // the check is about form alone.
  EXPECT_TRUE(Guid::IsWellFormed("01234567-89ab-cdef-0123-456789abcdef"));
}
