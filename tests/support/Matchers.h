#pragma once
// Comparisons of engine values for tests whose failures show both values.

#include <algorithm>
#include <cmath>
#include <ostream>

#include <gmock/gmock.h>

#include "engine/runtime/Math.h"

namespace glm {

// How a failure prints a vector: (x, y, z).
inline void PrintTo(const vec3& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace glm

namespace Vorn::Testing {

namespace Detail {

class Vec3NearMatcher final : public ::testing::MatcherInterface<const Engine::Vec3&> {
 public:
  Vec3NearMatcher(const Engine::Vec3& expected, float tolerance) : _expected(expected), _tolerance(tolerance) {}

  bool MatchAndExplain(const Engine::Vec3& actual, ::testing::MatchResultListener* listener) const override {
    const float apart = std::max(
        {std::abs(actual.x - _expected.x), std::abs(actual.y - _expected.y), std::abs(actual.z - _expected.z)});
    // NaN on any axis is apart from everything.
    if (apart <= _tolerance) return true;
    *listener << "which is " << apart << " away on its farthest axis";
    return false;
  }
  void DescribeTo(std::ostream* out) const override {
    *out << "is within " << _tolerance << " of ";
    glm::PrintTo(_expected, out);
    *out << " on every axis";
  }
  void DescribeNegationTo(std::ostream* out) const override {
    *out << "is farther than " << _tolerance << " from ";
    glm::PrintTo(_expected, out);
    *out << " on some axis";
  }

 private:
  Engine::Vec3 _expected;
  float _tolerance;
};

}  // namespace Detail

// A vector whose every component lies within `tolerance` of `expected`'s:
// EXPECT_THAT(transform.Position(), Vec3Near({1, 0, -2}, 1e-3f)) << "after one second";
inline ::testing::Matcher<const Engine::Vec3&> Vec3Near(const Engine::Vec3& expected, float tolerance = 1e-4f) {
  return ::testing::MakeMatcher(new Detail::Vec3NearMatcher(expected, tolerance));
}

}  // namespace Vorn::Testing
